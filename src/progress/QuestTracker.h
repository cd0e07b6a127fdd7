#pragma once

#include <cstdint>
#include <memory>

#include "engine/Reactive.h"
#include "progress/QuestChain.h"
#include "settings/GameSettings.h"
#include "state/QuestState.h"

namespace rf {

class GameState;
class PlayerData;

// A quest that has just been completed, as it stood at that moment (its
// final progress), for the views that animate it.
struct QuestCompletion {
    QuestState quest;
    bool isBuildStage = false;
};

// The quest chain as the game runs it, with or without a window. Once the
// data is ready it gives an old save its quest; then every frame, after the
// systems, it watches the current quest object, completes the current quest
// when its progress reaches the target, installs the next one at once and
// announces the completion, and feeds the counted quests from their signals.
// The cash and the rocket progress feed their quests on every change.
//
// A quest completes once: the next quest is installed in the same step, and
// at most one quest completes per frame.
class QuestTracker {
public:
    // `targetSettings`: the first settings of the list, whose targets the
    // counted quests take; null: the current game's (a list of one).
    explicit QuestTracker(PlayerData& playerData, const GameSettings* targetSettings = nullptr,
                          TutorialStanding tutorial = TutorialStanding::FromPrefs());
    ~QuestTracker();
    QuestTracker(const QuestTracker&) = delete;
    QuestTracker& operator=(const QuestTracker&) = delete;

    // Once a frame, after the line and delivery systems.
    void Update();

    bool IsStarted() const { return _chain != nullptr; }
    // The chain's first quest ("Produce 3 Minions"), stored when the
    // tutorial has the first line bought. False before a game is loaded.
    bool StartFirstQuest();

    // The current quest, or null.
    const QuestState* CurrentQuest() const;
    QuestType CurrentType() const;
    // Every completion, as it happens.
    const Subject<QuestCompletion>& Completed() const { return _completed; }
    int CompletedCount() const { return _completedCount; }
    // The target a quest of `type` takes from the settings (0 before a game
    // is loaded).
    int32_t TargetFor(QuestType type) const;

    // Cash already in the wallet that the player has not collected yet (the
    // welcome back's earnings while its popup is up): the cash quests count
    // the cash without it, and all of it once it is zero again.
    void SetUncollectedCash(const LargeNumber& amount);

private:
    void Start(GameState& state, const GameSettings& current);
    void Stop();
    QuestState* Current() const;
    void WatchQuestObject();
    void CheckCompletion();
    void WatchSignals();
    // The current cash quest's progress: the cash less what is uncollected.
    void CountCash();

    PlayerData& _playerData;
    const GameSettings* _targetSettings;
    TutorialStanding _tutorial;

    GameState* _state = nullptr;
    std::unique_ptr<QuestChain> _chain;

    // The quest object as last seen.
    bool _sampled = false;
    const QuestState* _seen = nullptr;

    bool _needSaveState = false;
    bool _secondDeliverySampled = false;
    int32_t _secondDelivery = 0;
    LargeNumber _uncollected;
    Subscription _cashWatch;
    Subscription _rocketWatch;

    Subject<QuestCompletion> _completed;
    int _completedCount = 0;
};

}  // namespace rf
