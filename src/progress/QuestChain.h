#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "numbers/LargeNumber.h"
#include "settings/GameSettings.h"
#include "state/QuestState.h"

namespace rf {

class GameState;

// Where the tutorial stands, as the chain needs it for a save without a
// quest. The defaults read the preference store.
struct TutorialStanding {
    std::function<bool()> isTutorFinished;
    std::function<int()> tutorPhase;
    static TutorialStanding FromPrefs();
};

// The rules of the quest chain over one game state: which quest follows,
// with what target and starting progress, and which quest a save without
// one gets. Holds no view and no time, so the whole chain runs in tests.
class QuestChain {
public:
    // `targets`: the first settings of the list (the counted targets);
    // `current`: the current game's settings (the rocket's stage
    // milestones). Both outlive the chain.
    QuestChain(GameState& state, const GameSettings& targets, const GameSettings& current,
               TutorialStanding tutorial = TutorialStanding::FromPrefs());

    // The quest after `after`; after the first line's quest in a game whose
    // tutorial is over (a run after a launch), the first manager's. After
    // the last rocket stage, or when the rocket
    // progress has already passed every stage milestone, the chain ends with
    // an undefined quest. Installing a counted quest resets the upgrade
    // counters of the game state, as the upgrade popups count from there.
    std::unique_ptr<QuestState> GetNextQuest(const QuestState& after);
    // Index of the first stage milestone above the rocket progress (-1 when
    // none is) and the rocket quest for it.
    int FindBuildRocketQuest(QuestType& questType) const;
    // Gives a quest to a game state that has none (or an undefined one);
    // returns whether it did.
    bool SetQuestForOldUser();
    // The chain's first quest, stored when the tutorial has the first line
    // bought.
    void StartFirstQuest();

    // Whole units, halves to even, saturated at the int range.
    static int32_t LNtoInt(const LargeNumber& ln);
    static bool IsRocketQuest(QuestType type);
    static bool IsCashQuest(QuestType type);
    // The rocket stage (0 to 4) a rocket quest builds; -1 for the others.
    static int StageNumber(QuestType type);
    // The counted target of a quest type: entry `type` of the first
    // settings' targets, 0 where the list is short.
    int32_t TargetFor(QuestType type) const;

private:
    std::unique_ptr<QuestState> RocketQuest(QuestType type, int milestone) const;

    GameState& _state;
    const GameSettings& _targets;
    const GameSettings& _current;
    TutorialStanding _tutorial;
};

}  // namespace rf
