#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "control/ads/IAdsService.h"
#include "engine/Scheduler.h"

namespace rf {

struct TestModeAdsOptions {
    // From initialisation (and from the end of a video) until the next one
    // is ready.
    double loadSeconds = 1.5;
    double videoSeconds = 6.0;
    // A video can be skipped once it has played this long.
    double skippableAfterSeconds = 3.0;
};

// A local ads service that only serves test videos: one placement, ready a
// moment after initialisation, each video a few seconds of game time on the
// scheduler (so it pauses with the game). Its state is public so that a
// full-screen view can draw the video and offer skip and close.
//
// Outcomes, told to the listeners: played to the end, Finished; skipped
// (once skippable) or closed early, Skipped; Fail() while showing, Failed.
// Initialising without a game id or outside test mode, and showing a video
// that is not ready, are errors.
class TestModeAdsService final : public IAdsService {
public:
    TestModeAdsService(Scheduler& scheduler, std::string placementId, TestModeAdsOptions options = {});
    ~TestModeAdsService() override = default;
    TestModeAdsService(const TestModeAdsService&) = delete;
    TestModeAdsService& operator=(const TestModeAdsService&) = delete;

    void AddListener(IAdsListener* listener) override;
    void RemoveListener(IAdsListener* listener) override;
    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;

    bool IsInitialized() const { return _initialized; }
    bool IsShowing() const { return _showing; }
    // Of the video being shown; 0 when none is.
    double SecondsLeft() const;
    bool CanSkip() const;
    // Skips the video if it can be skipped yet; returns whether it did.
    bool Skip();
    // The player closes the video: before its end that is a skip.
    void Close();
    // The video could not be played on (for example its view failed).
    void Fail();

    const TestModeAdsOptions& Options() const { return _options; }

private:
    void StartLoading();
    void End(AdsShowResult result);
    std::vector<IAdsListener*> ListenersCopy() const;
    void Error(const std::string& message);

    Scheduler& _scheduler;
    std::string _placementId;
    TestModeAdsOptions _options;
    std::vector<IAdsListener*> _listeners;
    TimerHandle _loading;
    TimerHandle _playback;
    double _played = 0.0;
    bool _initialized = false;
    bool _ready = false;
    bool _showing = false;
};

}  // namespace rf
