#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "state/BoosterHistoryEntry.h"

namespace rf {

class FiniteBooster;
class GameState;

// The timed income boosters of the current game: adding and extending them,
// their expiry, the boosted managed income, and their share of an absence.
// Hosted by the game controller, which hands over the game state when the
// player data becomes ready and takes it back when it goes.
class Boosters {
public:
    explicit Boosters(Scheduler& scheduler);
    ~Boosters();
    Boosters(const Boosters&) = delete;
    Boosters& operator=(const Boosters&) = delete;

    // The game whose finiteBoosters are watched; null drops every watch.
    void SetState(GameState* state);
    GameState* State() const { return _state; }

    // Extends the running ads booster, or creates and watches a new booster.
    // Ignored (with a warning) while no game is loaded.
    void AddBoosterToState(float coof, int64_t duration, bool isAds);
    // idleAPSBoosted <- lastAPS times the factor of every booster.
    void CheckApsBoosters();
    // Watches every booster already in the list (a loaded game).
    void CheckBoosterEvents();
    // Counts the booster down and removes it one frame after it ran out.
    void SubscribeToBoosterTimeLeft(FiniteBooster& booster);
    // For each booster, the seconds of the absence it was still running.
    std::vector<BoosterHistoryEntry> GenerateBoosterHistory(int timeSkip) const;

    // The line system's managed income per second.
    void SetLastAps(const LargeNumber& aps);
    const LargeNumber& LastAps() const { return _lastAPS; }
    const LNReactiveProperty& IdleApsBoosted() const { return _idleAPSBoosted; }
    // Ads boosters granted since the game started: one per video watched.
    int AdsGranted() const { return _adsGranted; }

private:
    struct Watch;
    void OnTimeLeft(Watch& watch, int64_t l);
    void DelayedRemoveBooster(Watch& watch);
    Watch* Find(const FiniteBooster& booster);
    FiniteBooster* RunningAdsBooster();
    void DropWatches();

    Scheduler& _scheduler;
    GameState* _state = nullptr;
    LargeNumber _lastAPS;
    LargeNumber _tempLN;
    LNReactiveProperty _idleAPSBoosted;
    std::vector<std::unique_ptr<Watch>> _watches;
    int _adsGranted = 0;
};

}  // namespace rf
