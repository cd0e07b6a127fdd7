/*
 * Runs a pretend video as a small state machine on scheduler timers. StartLoading waits and then
 * sets _ready, Show trades _ready for _showing and adds up frame time in _played, and End clears
 * _showing, starts the next load and tells the listeners. Finishing, skipping, closing and failing
 * all go through End. Refused calls change no state and go to Error, which logs them and informs
 * the listeners.
 */
#include "control/ads/TestModeAdsService.h"

#include <algorithm>

#include "engine/Log.h"

namespace rf {

namespace {
// Frame times summed in doubles fall a hair short of round numbers.
constexpr double kTimeSlack = 1e-9;
}  // namespace

TestModeAdsService::TestModeAdsService(Scheduler& scheduler, std::string placementId, TestModeAdsOptions options)
    : _scheduler(scheduler), _placementId(std::move(placementId)), _options(options) {}

void TestModeAdsService::AddListener(IAdsListener* listener) {
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
    }
}

void TestModeAdsService::RemoveListener(IAdsListener* listener) {
    std::erase(_listeners, listener);
}

// Callbacks may add or remove listeners (a popup closing on the outcome).
std::vector<IAdsListener*> TestModeAdsService::ListenersCopy() const {
    return _listeners;
}

void TestModeAdsService::Error(const std::string& message) {
    Log::Warning("ads: " + message);
    for (IAdsListener* l : ListenersCopy()) {
        l->OnAdsDidError(message);
    }
}

void TestModeAdsService::Initialize(std::string_view gameId, bool testMode) {
    if (_initialized) {
        return;
    }
    // Both refusals return before _initialized is set, so a later call with usable arguments can
    // still start the service.
    if (gameId.empty()) {
        Error("no ads game id is set; no videos will be offered");
        return;
    }
    if (!testMode) {
        Error("the local ads service serves test videos only; initialise it in test mode");
        return;
    }
    _initialized = true;
    StartLoading();
}

void TestModeAdsService::StartLoading() {
    _ready = false;
    _loading = _scheduler.Once(_options.loadSeconds, [this] {
        // Set before the listeners are told, so one of them may call Show straight from
        // OnAdsReady.
        _ready = true;
        for (IAdsListener* l : ListenersCopy()) {
            l->OnAdsReady(_placementId);
        }
    });
}

bool TestModeAdsService::IsReady(std::string_view placementId) const {
    return _ready && !_showing && placementId == _placementId;
}

void TestModeAdsService::Show(std::string_view placementId) {
    if (placementId != _placementId) {
        Error("placement '" + std::string(placementId) + "' is not offered");
        return;
    }
    // A load still running and a video already playing both end up here, since IsReady is false
    // for either; the playing video goes on undisturbed.
    if (!IsReady(placementId)) {
        Error("placement '" + _placementId + "' is not ready");
        return;
    }
    _ready = false;
    _showing = true;
    _played = 0.0;
    _playback = _scheduler.Step([this](double dt) {
        _played += dt;
        // Ten steps of 0.1 add up to 0.9999999999999999, so without the slack a 1-second video
        // would need an eleventh step.
        if (_played + kTimeSlack >= _options.videoSeconds) {
            End(AdsShowResult::Finished);
            return false;
        }
        return true;
    });
    // Told last, so a listener asking for SecondsLeft in OnAdsDidStart already sees the running
    // video.
    for (IAdsListener* l : ListenersCopy()) {
        l->OnAdsDidStart(_placementId);
    }
}

double TestModeAdsService::SecondsLeft() const {
    return _showing ? std::max(0.0, _options.videoSeconds - _played) : 0.0;
}

bool TestModeAdsService::CanSkip() const {
    return _showing && _played + kTimeSlack >= _options.skippableAfterSeconds;
}

bool TestModeAdsService::Skip() {
    if (!CanSkip()) {
        return false;
    }
    End(AdsShowResult::Skipped);
    return true;
}

void TestModeAdsService::Close() {
    // Unlike Skip, this ignores skippableAfterSeconds: closing at 1 second of a 6-second video
    // also reports Skipped.
    if (_showing) {
        End(AdsShowResult::Skipped);
    }
}

void TestModeAdsService::Fail() {
    if (_showing) {
        End(AdsShowResult::Failed);
    }
}

void TestModeAdsService::End(AdsShowResult result) {
    // Cleared before the listeners run: one that calls Close or Skip in answer finds no video, so
    // the outcome is not reported twice.
    _showing = false;
    _played = 0.0;
    _playback.Dispose();
    // The next video loads while the outcome is handled.
    StartLoading();
    for (IAdsListener* l : ListenersCopy()) {
        l->OnAdsDidFinish(_placementId, result);
    }
}

}  // namespace rf
