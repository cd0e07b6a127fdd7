/*
 * Passes the ads service's answers on to the game. A repeating timer copies the service's
 * readiness into isAdsReadyRP, and the listener callbacks turn a video's end or an error into a
 * value on onAdsChangedState. Initialize has to come before showing, since it registers the
 * listener through which outcomes arrive. Dispose is final: Initialize refuses to run after it.
 */
#include "control/ads/RewardedAdsHelper.h"

#include "engine/Log.h"
#include "state/GlobalConstant.h"

namespace rf {

RewardedAdsHelper::RewardedAdsHelper(IAdsService& service, Scheduler& scheduler)
    : myPlacementId(GlobalConstant::myPlacementId()),
      _service(service),
      _scheduler(scheduler),
      gameId(GlobalConstant::androidGameId()) {}

RewardedAdsHelper::~RewardedAdsHelper() {
    Dispose();
}

void RewardedAdsHelper::Initialize() {
    if (_initialized || _disposed) {
        return;
    }
    _initialized = true;
    // Registered before the service is initialised, because that call can report an error at once:
    // TestModeAdsService does so for an empty game id, which then comes out as AdsFailed.
    _service.AddListener(this);
    _service.Initialize(gameId, kTestMode);
    _readyPoll = _scheduler.Interval(kReadyPollSeconds, [this] { IsAdsReady(); });
}

bool RewardedAdsHelper::IsAdsReady() {
    isAdsReadyRP.SetValue(_service.IsReady(myPlacementId));
    return isAdsReadyRP.Value();
}

void RewardedAdsHelper::ShowRewardedVideo() {
    // Readiness is not checked first; TestModeAdsService answers a video that is not ready with
    // OnAdsDidError, so subscribers get AdsFailed.
    _service.Show(myPlacementId);
}

void RewardedAdsHelper::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    // The poll's callback captures this and writes isAdsReadyRP, so it ends before that property
    // is disposed.
    _readyPoll.Dispose();
    _service.RemoveListener(this);
    // A moved-in empty stream drops every subscriber of the old one.
    onAdsChangedState = Subject<RewardedVideoAdsState>();
    isAdsReadyRP.Dispose();
}

void RewardedAdsHelper::OnAdsReady(std::string_view) {}

void RewardedAdsHelper::OnAdsDidStart(std::string_view) {}

void RewardedAdsHelper::OnAdsDidFinish(std::string_view, AdsShowResult result) {
    // Whichever placement finished counts: the game has only one.
    switch (result) {
        case AdsShowResult::Failed:
            onAdsChangedState.OnNext(RewardedVideoAdsState::AdsFailed);
            Log::Warning("The ad did not finish due to an error.");
            break;
        case AdsShowResult::Skipped:
            onAdsChangedState.OnNext(RewardedVideoAdsState::AdsSkipped);
            break;
        case AdsShowResult::Finished:
            onAdsChangedState.OnNext(RewardedVideoAdsState::AdsWatchedSuccess);
            Log::Info("Rewarded video finished");
            break;
    }
}

void RewardedAdsHelper::OnAdsDidError(std::string_view) {
    onAdsChangedState.OnNext(RewardedVideoAdsState::AdsFailed);
}

}  // namespace rf
