#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "control/ads/RewardedVideoAdsState.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "state/BoosterHistoryEntry.h"

namespace rf {

class FiniteBooster;
class GameState;
struct GameSettings;

// What one more rewarded video would give now. The booster popup shows it
// and offers the video while `available`; the grant goes through the same
// numbers.
struct VideoBoosterQuote {
    // A game is loaded and this booster run still takes videos.
    bool available = false;
    float factor = 0.0f;
    // Added by the video: a new booster's length, or the running one's extension.
    int64_t seconds = 0;
    // Of the running booster (0 when none runs).
    int64_t timeLeft = 0;
    // Videos this booster run still takes.
    int videosLeft = 0;
    // The most a booster run can reach: every video of it watched.
    int64_t maxSeconds = 0;
};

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
    // The game's settings: their videoBoosterScale lengthens each video's
    // booster (the boardroom's). Null: the plain lengths.
    void SetSettings(const GameSettings* settings) { _settings = settings; }

    // The rewarded video's booster: it doubles the managed income for two
    // hours, each further video extends it by two hours, and one booster
    // run takes six videos at most (twelve hours); once it has run out the
    // count starts again. The settings' videoBoosterScale lengthens all of these.
    static constexpr float kVideoFactor = 2.0f;
    static constexpr int64_t kVideoSeconds = 7200;
    static constexpr int kVideosPerRun = 6;
    static constexpr int64_t kMaxVideoSeconds = kVideoSeconds * kVideosPerRun;

    VideoBoosterQuote QuoteVideoBooster() const;
    // What became of a video shown for the booster: one watched to the end
    // grants the quoted booster while the quote is available. Returns
    // whether it did; anything else changes nothing.
    bool GrantVideoBooster(RewardedVideoAdsState outcome);

    // Extends the running ads booster, or creates and watches a new booster.
    // Ignored (with a warning) while no game is loaded. No cap is checked
    // here: the video booster's goes through GrantVideoBooster.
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
    const GameSettings* _settings = nullptr;
    LargeNumber _lastAPS;
    LargeNumber _tempLN;
    LNReactiveProperty _idleAPSBoosted;
    std::vector<std::unique_ptr<Watch>> _watches;
    int _adsGranted = 0;
};

}  // namespace rf
