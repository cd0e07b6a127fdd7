#pragma once

#include <string>
#include <string_view>

#include "control/ads/IAdsListener.h"
#include "control/ads/IAdsService.h"
#include "control/ads/RewardedVideoAdsState.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"

namespace rf {

// The booster popup's view of the rewarded-video service: whether a video
// is ready (polled every second once initialised) and what became of a
// shown one. The service and the scheduler must outlive the helper.
class RewardedAdsHelper final : public IAdsListener {
public:
    RewardedAdsHelper(IAdsService& service, Scheduler& scheduler);
    ~RewardedAdsHelper() override;
    RewardedAdsHelper(const RewardedAdsHelper&) = delete;
    RewardedAdsHelper& operator=(const RewardedAdsHelper&) = delete;

    // Emits only in answer to a shown video.
    Subject<RewardedVideoAdsState> onAdsChangedState;
    const std::string myPlacementId;

    const ReactiveProperty<bool>& IsAdsReadyRP() const { return isAdsReadyRP; }

    // Registers as the listener, initialises the service in test mode and
    // starts the one-second readiness poll. Later calls do nothing.
    void Initialize();
    bool IsAdsReady();
    void ShowRewardedVideo();
    // Ends the stream, the ready flag and the poll, and stops listening.
    void Dispose();

    void OnAdsReady(std::string_view placementId) override;
    void OnAdsDidStart(std::string_view placementId) override;
    void OnAdsDidFinish(std::string_view placementId, AdsShowResult result) override;
    void OnAdsDidError(std::string_view message) override;

private:
    static constexpr bool kTestMode = true;
    static constexpr double kReadyPollSeconds = 1.0;

    IAdsService& _service;
    Scheduler& _scheduler;
    const std::string gameId;
    ReactiveProperty<bool> isAdsReadyRP{false};
    // Its only subscription.
    TimerHandle _readyPoll;
    bool _initialized = false;
    bool _disposed = false;
};

}  // namespace rf
