#pragma once

#include <cstdint>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "progress/TutorialSteps.h"

namespace rf {

class GameState;
class PlayerData;
class QuestTracker;

// Where the guided first minutes stand, and the rules that move them on.
// The step is an observable the views listen to (every change is announced,
// also a repeat); the progress the quests count (the game state's first*
// signals), the stored phase ("tutor_phase_key") and the finish flag
// ("key_tutor_finished") are written here and nowhere else. Views point at
// the next target and report what the player did; a game without views
// reports the same through these operations.
class TutorialProgress {
public:
    // Guided starts of the first line before the lift's turn.
    static constexpr int kGuidedLineCycles = 3;

    TutorialProgress(PlayerData& playerData, QuestTracker& quests);
    TutorialProgress(const TutorialProgress&) = delete;
    TutorialProgress& operator=(const TutorialProgress&) = delete;

    const ReactiveProperty<int>& Step() const { return _step; }
    int CurrentStep() const { return _step.Value(); }
    bool IsAt(TutorialSteps step) const { return _step.Value() == static_cast<int>(step); }
    // "key_tutor_finished" is 1.
    static bool IsFinished();
    // "tutor_phase_key": 0 while the guided phase runs.
    static int Phase();
    // Drops the stored phase and finish flag: a fresh start is a new
    // player's, whatever the old game had done of the tutorial.
    static void ForgetStored();

    // A loaded game's start (the controller's first frame): a new player's
    // tutorial begins at its first step; a returning player whose first line
    // is bought but whose phase was lost skips it.
    void Begin();
    // The step back to none, as a reload does.
    void Reset();
    // Once a frame: the delayed cash signal of the second round and, in the
    // free phase, the manager steps once their price is reached.
    void Update();

    // What the player did at a guided target.
    void FirstLineBought();
    void GuidedLineCycleEnded();
    void GuidedLiftTripEnded();
    void GuidedDeliveryEnded();
    void GuidedLineUpgradeBought();
    void UpgradePopupClosed();
    void ManagerSpotTapped();
    void ShopManagerHiredInTutorial();
    void LiftManagerHiredInTutorial();
    // Any line manager hired; the first one while the tutorial runs ends it.
    void LineManagerHired();
    // A cycle of the first line ended. After the tutorial (a run after a
    // launch) its first quest counts these, as the guided starts count them
    // in the first run.
    void FirstLineCycleEnded();

    // A manager step of the free phase and the price it is offered at.
    struct ManagerOffer {
        TutorialSteps step = TutorialSteps::none;
        LargeNumber price;
    };
    // The manager step the free phase offers next, once the cash covers its
    // price; none when no such step is ahead.
    ManagerOffer NextManagerOffer() const;
    // The same offer while the cash is still short of its price (the player
    // earns it meanwhile); none otherwise.
    ManagerOffer WaitingForCash() const;
    // At a manager step: the cash covers the manager pointed at (the free
    // phase lets the player spend it while the lift manager's step points).
    bool SpotOfferAffordable() const;

    int GuidedLineCyclesDone() const { return _guidedLineCycles; }
    // Moves to a step directly (a debug jump, a test's set-up).
    void SetStep(TutorialSteps step);

private:
    GameState* State() const;
    void RaiseCollectSignal();
    void CheckFreePhaseTriggers();

    PlayerData& _playerData;
    QuestTracker& _quests;
    ReactiveProperty<int> _step{0};
    int _guidedLineCycles = 0;
    bool _pendingCollectSignal = false;
    bool _seenShopManagerStep = false;
    bool _seenLiftManagerStep = false;
};

}  // namespace rf
