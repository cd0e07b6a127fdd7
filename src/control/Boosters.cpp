/*
 * Keeps the game's timed income boosters running from grant to removal. A new booster goes into
 * the game state's finiteBoosters, enters the boosted income and gets a watch on its countdown;
 * when that reaches zero, OnTimeLeft marks the watch expired and a next-frame action removes the
 * booster and recomputes the income. SetState has to come first, then CheckBoosterEvents for the
 * boosters a loaded game brings along. The state owns the boosters, while the watches only point
 * at them.
 */
#include "control/Boosters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "settings/GameSettings.h"
#include "state/FiniteBooster.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"

namespace rf {

// Held through unique_ptr so that its address survives growth of _watches: the countdown and
// removal callbacks capture a reference to it.
struct Boosters::Watch {
    FiniteBooster* booster = nullptr;
    Subscription timeLeft;
    TimerHandle removal;
    // The booster ran out: its countdown keeps ticking until it is removed,
    // but it expires only once.
    bool expired = false;
};

Boosters::Boosters(Scheduler& scheduler) : _scheduler(scheduler) {}

Boosters::~Boosters() {
    DropWatches();
}

void Boosters::SetState(GameState* state) {
    if (state == _state) {
        return;
    }
    // The watches go first: they point at boosters of the old game, and their callbacks write to
    // _state.
    DropWatches();
    _state = state;
}

void Boosters::DropWatches() {
    _watches.clear();
}

// Compares addresses, since ads boosters share one id and an expired one can sit in the list
// beside its replacement for a frame.
Boosters::Watch* Boosters::Find(const FiniteBooster& booster) {
    for (auto& w : _watches) {
        if (w->booster == &booster) {
            return w.get();
        }
    }
    return nullptr;
}

FiniteBooster* Boosters::RunningAdsBooster() {
    for (auto& b : _state->finiteBoosters) {
        if (b->id != GlobalConstant::adsId) {
            continue;
        }
        const Watch* w = Find(*b);
        if (!w || !w->expired) {
            return b.get();
        }
    }
    return nullptr;
}

VideoBoosterQuote Boosters::QuoteVideoBooster() const {
    VideoBoosterQuote quote;
    quote.factor = kVideoFactor;
    const double scale = _settings != nullptr ? _settings->videoBoosterScale : 1.0;
    quote.seconds = static_cast<int64_t>(std::llround(static_cast<double>(kVideoSeconds) * scale));
    quote.maxSeconds = quote.seconds * kVideosPerRun;
    if (!_state) return quote;
    const int64_t left = _state->adsBoosterTimeLeft.Value();
    quote.timeLeft = std::max<int64_t>(left, 0);
    // While no booster runs its count of videos no longer holds.
    const int counted = left >= 1 ? _state->adsCounter : 0;
    // With four videos counted and time left, 6 - 4 = 2 remain; with no time left all six are open
    // again. The floor of 0 covers a stored count above six.
    quote.videosLeft = std::max(kVideosPerRun - counted, 0);
    quote.available = quote.videosLeft > 0;
    return quote;
}

bool Boosters::GrantVideoBooster(RewardedVideoAdsState outcome) {
    if (outcome != RewardedVideoAdsState::AdsWatchedSuccess) return false;
    const VideoBoosterQuote quote = QuoteVideoBooster();
    if (!quote.available) return false;
    AddBoosterToState(quote.factor, quote.seconds, true);
    return true;
}

void Boosters::AddBoosterToState(float coof, int64_t duration, bool isAds) {
    if (!_state) {
        Log::Warning("booster not added: no game is loaded");
        return;
    }
    const int64_t now = Clock::UnixNow();
    if (isAds) ++_adsGranted;
    if (isAds) {
        // An ads booster that already ran out is gone next frame; extending it
        // would lose the video, so a fresh one replaces it instead.
        if (FiniteBooster* running = RunningAdsBooster()) {
            // Only the length grows: the booster keeps its start and factor, so coof goes unused
            // and the boosted income needs no recompute.
            running->duration += duration;
            _state->adsCounter += 1;
            // The countdown shows the longer time at once, not at the next tick.
            running->TimeBeforeFinish(now);
            return;
        }
    }
    auto booster = std::make_unique<FiniteBooster>();
    if (isAds) {
        booster->id = GlobalConstant::adsId;
        _state->adsCounter += 1;
    } else {
        booster->id = static_cast<int32_t>(_state->finiteBoosters.size());
    }
    booster->coof = coof;
    booster->duration = duration;
    booster->startTime = now;
    booster->TimeBeforeFinish(now);
    // Taken before the move; the object stays where it is on the heap, so the reference holds
    // after push_back.
    FiniteBooster& added = *booster;
    _state->finiteBoosters.push_back(std::move(booster));
    CheckApsBoosters();
    SubscribeToBoosterTimeLeft(added);
}

void Boosters::CheckApsBoosters() {
    _tempLN = _lastAPS;
    if (_state) {
        // The factors multiply: an income of 100 with factors 2 and 3 becomes 600. A booster
        // awaiting removal still counts until it leaves the list.
        for (const auto& b : _state->finiteBoosters) {
            _tempLN = LargeNumber::MulDoubleNonAlloc(_tempLN, _tempLN, static_cast<double>(b->coof));
        }
    }
    _idleAPSBoosted.SetValue(_tempLN);
}

void Boosters::CheckBoosterEvents() {
    if (!_state) {
        return;
    }
    for (auto& b : _state->finiteBoosters) {
        SubscribeToBoosterTimeLeft(*b);
    }
}

void Boosters::SubscribeToBoosterTimeLeft(FiniteBooster& booster) {
    if (!_state || Find(booster)) {
        return;
    }
    if (!booster.IsTicking()) {
        booster.StartTicking(_scheduler);
    }
    _watches.push_back(std::make_unique<Watch>());
    Watch& watch = *_watches.back();
    watch.booster = &booster;
    // Subscribing can call OnTimeLeft before the handle is assigned, so the Dispose in there has
    // nothing to end yet and is repeated below.
    watch.timeLeft = booster.timeLeft.Subscribe([this, &watch](const int64_t& l) { OnTimeLeft(watch, l); });
    if (watch.expired) {
        // It had run out already and expired during the subscription itself.
        watch.timeLeft.Dispose();
    }
}

void Boosters::OnTimeLeft(Watch& watch, int64_t l) {
    if (watch.expired) {
        return;
    }
    const bool isAds = watch.booster->id == GlobalConstant::adsId;
    if (isAds) {
        _state->adsBoosterTimeLeft.SetValue(l);
    }
    if (l > 0) {
        return;
    }
    watch.expired = true;
    if (isAds) {
        _state->AdsBoosterStopped(l);
    }
    Log::Info("booster removed");
    watch.timeLeft.Dispose();
    DelayedRemoveBooster(watch);
}

// Waits a frame because the call comes from inside the booster's own countdown notification, and
// the removal can destroy that booster.
void Boosters::DelayedRemoveBooster(Watch& watch) {
    watch.removal = _scheduler.NextFrame([this, &watch] {
        FiniteBooster* booster = watch.booster;
        // Ends the watch (and this action's handle); nothing below touches it.
        std::erase_if(_watches, [&](const std::unique_ptr<Watch>& w) { return w.get() == &watch; });
        booster->Dispose();
        // Ownership comes back here, so the booster lives until the action ends. The recompute
        // must follow the removal to leave its factor out.
        std::unique_ptr<FiniteBooster> removed = _state->RemoveBooster(*booster);
        CheckApsBoosters();
    });
}

std::vector<BoosterHistoryEntry> Boosters::GenerateBoosterHistory(int timeSkip) const {
    std::vector<BoosterHistoryEntry> history;
    if (!_state) {
        return history;
    }
    const int64_t now = Clock::UnixNow();
    history.reserve(_state->finiteBoosters.size());
    for (const auto& b : _state->finiteBoosters) {
        // The booster's end minus the moment the player left. Saved times come
        // from a file, so absurd ones saturate rather than wrap.
        int64_t left = 0;
        // A 7200-second booster started 10000 seconds ago, after 9000 seconds away, gives 9000 +
        // 7200 - 10000 = 6200. The result is negative for one that ended before the player left,
        // and it isn't capped at timeSkip.
        if (__builtin_add_overflow(static_cast<int64_t>(timeSkip), b->duration, &left) ||
            __builtin_add_overflow(left, b->startTime, &left) || __builtin_sub_overflow(left, now, &left)) {
            left = b->duration > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        }
        left = std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        history.push_back({b->coof, static_cast<int>(left)});
    }
    return history;
}

void Boosters::SetLastAps(const LargeNumber& aps) {
    _lastAPS = aps;
    CheckApsBoosters();
}

}  // namespace rf
