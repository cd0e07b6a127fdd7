/*
 * Decides which quest follows another by reading and writing one game state. GetNextQuest turns a
 * finished quest into its successor and hands it to the caller to store, while SetQuestForOldUser
 * and StartFirstQuest put their quest into the state themselves. Quests come in two forms: counted
 * ones with integer amounts, and rocket ones whose LargeNumber target is a stage milestone. The
 * rocket stage is derived from the build progress, not from the quest before it.
 */
#include "progress/QuestChain.h"

#include <cmath>
#include <limits>

#include "state/GameState.h"
#include "state/PrefsHelper.h"

namespace rf {

namespace {
// The range test and the casts between stage index and quest type need the rocket stages to be
// consecutive in the enum.
constexpr int kFirstRocketQuest = static_cast<int>(QuestType::build_rocket_stage_1);
constexpr int kLastRocketQuest = static_cast<int>(QuestType::build_rocket_stage_5);
constexpr int kRocketStages = kLastRocketQuest - kFirstRocketQuest + 1;
}  // namespace

// The lambdas read the preferences at each call, so a chain built during the tutorial notices when
// it ends.
TutorialStanding TutorialStanding::FromPrefs() {
    return {[] { return PrefsHelper::IsTutorFinished(); }, [] { return PrefsHelper::GetTutorPhase(); }};
}

QuestChain::QuestChain(GameState& state, const GameSettings& targets, const GameSettings& current,
                       TutorialStanding tutorial)
    : _state(state), _targets(targets), _current(current), _tutorial(std::move(tutorial)) {}

bool QuestChain::IsRocketQuest(QuestType type) {
    const int n = static_cast<int>(type);
    return n >= kFirstRocketQuest && n <= kLastRocketQuest;
}

bool QuestChain::IsCashQuest(QuestType type) {
    return type == QuestType::collect_coins_100x || type == QuestType::collect_coins_300x ||
           type == QuestType::collect_coins_1000x || type == QuestType::collect_coins_2000x;
}

int QuestChain::StageNumber(QuestType type) {
    return IsRocketQuest(type) ? static_cast<int>(type) - kFirstRocketQuest : -1;
}

int32_t QuestChain::LNtoInt(const LargeNumber& ln) {
    // nearbyint rounds halves to even under the default rounding mode.
    const double rounded = std::nearbyint(ln.TryParseToDouble());
    // NaN fails both range comparisons below, and casting it to an integer would be undefined, so
    // it is caught first.
    if (std::isnan(rounded)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

int32_t QuestChain::TargetFor(QuestType type) const {
    const std::vector<int>& targets = _targets.questsTargets;
    // A negative type would wrap to a huge index here and so also get 0.
    const auto index = static_cast<std::size_t>(type);
    return index < targets.size() ? targets[index] : 0;
}

int QuestChain::FindBuildRocketQuest(QuestType& questType) const {
    const LargeNumber& progress = _state.buildRocketProgress.Value();
    const std::vector<LargeNumber>& milestones = _current.rocketStagesMilestones;
    int found = -1;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        // Strictly below: with milestones 10, 20, 30, a progress of 10 has finished the first
        // stage and yields index 1.
        if (progress < milestones[i]) {
            found = static_cast<int>(i);
            break;
        }
    }
    // Both -1 and an index beyond the last stage give the stage 5 type, so callers must test the
    // returned index, not the type.
    questType = found >= 0 && found < kRocketStages ? static_cast<QuestType>(kFirstRocketQuest + found)
                                                    : QuestType::build_rocket_stage_5;
    return found;
}

// The milestone indexes the list unchecked; pass only a non-negative result of
// FindBuildRocketQuest.
std::unique_ptr<QuestState> QuestChain::RocketQuest(QuestType type, int milestone) const {
    auto quest = std::make_unique<QuestState>();
    quest->isLnTarget = true;
    quest->lnTargetAmount = _current.rocketStagesMilestones[static_cast<std::size_t>(milestone)];
    quest->lnCurrentAmount = _state.buildRocketProgress.Value();
    quest->questType = type;
    return quest;
}

std::unique_ptr<QuestState> QuestChain::GetNextQuest(const QuestState& after) {
    QuestType next = after.GetNextQuestType();
    // A run after a launch: with the tutorial over, nothing completes the
    // quests its guided steps count, so its first line's quest leads on to
    // the first manager.
    if (after.questType == QuestType::produce_rolls_3x && _tutorial.isTutorFinished && _tutorial.isTutorFinished())
        next = QuestType::hire_shop_manager_1x;
    if (IsRocketQuest(next)) {
        // Overwrites next with the stage the progress has reached, so stages already passed are
        // skipped. The return below leaves the upgrade counters untouched.
        const int milestone = FindBuildRocketQuest(next);
        // Past every milestone there is no stage left to build: the chain
        // ends as it does after the last stage.
        if (milestone >= 0) return RocketQuest(next, milestone);
        next = QuestType::undefined;
    }
    // Cash quests measure money held, so they start from the present balance; other counted quests
    // start at 0.
    const int32_t start = IsCashQuest(next) ? LNtoInt(_state.Money()) : 0;
    _state.lineUpgradeCounter = 0;
    _state.liftUpgradeCounter = 0;
    _state.shopUpgradeCounter = 0;
    auto quest = std::make_unique<QuestState>();
    quest->targetAmount = TargetFor(next);
    quest->currentAmount = start;
    quest->questType = next;
    return quest;
}

bool QuestChain::SetQuestForOldUser() {
    if (_state.questState && _state.questState->questType != QuestType::undefined) return false;
    std::unique_ptr<QuestState> quest;
    if (_tutorial.isTutorFinished && _tutorial.isTutorFinished()) {
        QuestType type = QuestType::undefined;
        const int milestone = FindBuildRocketQuest(type);
        if (milestone < 0) return false;
        quest = RocketQuest(type, milestone);
    } else {
        // A missing phase function counts as phase 0, which gives no quest.
        const int phase = _tutorial.tutorPhase ? _tutorial.tutorPhase() : 0;
        if (phase <= 0) return false;
        const auto counted = [&](QuestType type, int32_t target, int32_t current) {
            quest = std::make_unique<QuestState>();
            quest->questType = type;
            quest->targetAmount = target;
            quest->currentAmount = current;
        };
        bool anyCourierAuto = false;
        if (_state.deliveryManStates)
            for (const auto& man : *_state.deliveryManStates) anyCourierAuto = anyCourierAuto || man->is_auto;
        bool anyLineAuto = false;
        int bought = 0;
        if (_state.catwalkStates)
            for (const auto& line : *_state.catwalkStates) {
                anyLineAuto = anyLineAuto || line->is_auto;
                bought += line->is_active ? 1 : 0;
            }
        const int32_t cash = LNtoInt(_state.Money());
        // The first step not yet done decides. With an automatic courier and porter but no
        // automatic line, the 1000 coin quest is chosen, even if the cash already exceeds it.
        if (!anyCourierAuto) {
            counted(QuestType::hire_shop_manager_1x, 1, 0);
        } else if (!(_state.porterState && _state.porterState->is_auto)) {
            counted(QuestType::collect_coins_300x, 300, cash);
        } else if (!anyLineAuto) {
            counted(QuestType::collect_coins_1000x, 1000, cash);
        } else if (bought == 1) {
            counted(QuestType::collect_coins_2000x, 2000, cash);
        } else {
            // Reached with an automatic line and a number of active lines other than one; the
            // state keeps what it had.
            return false;
        }
    }
    _state.questState = std::move(quest);
    return true;
}

void QuestChain::StartFirstQuest() {
    // Replaces any quest already stored. QuestTracker::StartFirstQuest builds the same quest by
    // hand when it has no chain, so change type and target in both places.
    auto quest = std::make_unique<QuestState>();
    quest->questType = QuestType::produce_rolls_3x;
    quest->targetAmount = 3;
    _state.questState = std::move(quest);
}

}  // namespace rf
