/*
 * Checks which quest follows a given one, with what target and starting amount, and which quest a
 * save without one receives. Each test sets fields of a bare game state, builds a chain over it
 * with Chain() and reads the quest. Counted quests use the whole-number target and amount, rocket
 * quests the LargeNumber pair, and isLnTarget tells which pair applies. GetNextQuest hands its
 * quest back to the caller, whereas StartFirstQuest and SetQuestForOldUser put theirs into the
 * state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "common/TestNames.h"
#include "progress/QuestChain.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PorterState.h"

namespace rf {
namespace {

// The chain over a bare game state, with the shipped targets and the stage
// milestones 1 K, 10 K, 100 K, 1 M and 10 M.
class QuestChainTest : public ::testing::Test {
protected:
    QuestChainTest() {
        // The order follows the quest numbers: entry 1 is the 3 of produce_rolls_3x, entry 5 the
        // 100 of collect_coins_100x, entry 12 the 1 of unlock_line_2_1x. Inserting an entry would
        // shift the target of every quest behind it.
        settings.questsTargets = {0, 3, 1, 1, 1, 100, 1, 300, 1, 1000, 1, 2000, 1, 1, 1, 1, 1, 1};
        // The second argument counts steps of a thousand: (10.0, 1) is 10 K and (1.0, 2) is 1 M.
        // The entries rise, one for each rocket stage.
        settings.rocketStagesMilestones = {LargeNumber(1.0, 1), LargeNumber(10.0, 1), LargeNumber(100.0, 1),
                                           LargeNumber(1.0, 2), LargeNumber(10.0, 2)};
        // The lists are optional members, so each has to be created before a record can be pushed
        // into it.
        state.deliveryManStates.emplace();
        state.deliveryManStates->push_back(std::make_unique<PorterState>());
        state.porterState = std::make_unique<PorterState>();
        state.catwalkStates.emplace();
        for (int i = 0; i < 2; ++i) state.catwalkStates->push_back(std::make_unique<CatwalkState>());
    }

    // The two lambdas read the fixture's fields when they are called, so a change to tutorFinished
    // or phase also reaches a chain built earlier. They hold a pointer to the fixture, which
    // therefore has to outlive the chain.
    QuestChain Chain() {
        return QuestChain(state, settings, settings, {[this] { return tutorFinished; }, [this] { return phase; }});
    }
    // Only the type is set, since it is the part of the previous quest that these tests vary.
    static QuestState Quest(QuestType type) {
        QuestState q;
        q.questType = type;
        return q;
    }

    GameSettings settings;
    GameState state;
    bool tutorFinished = false;
    int phase = 0;
};

struct ChainStep {
    QuestType type;
    const char* text;
    int32_t target;
};

class QuestChainOrder : public QuestChainTest, public ::testing::WithParamInterface<ChainStep> {};

// Every counted quest follows the one before, takes its target from the
// settings and shows its own text.
TEST_P(QuestChainOrder, FollowsTheQuestBeforeWithItsTargetAndText) {
    const ChainStep& step = GetParam();
    // Some cash in hand tells the two kinds of counted quest apart: a cash quest starts at the 50
    // already owned, the others start at 0.
    state.playerMoney.SetValue(LargeNumber(50.0));
    QuestChain chain = Chain();
    // The quest before is the one numbered one lower, so this relies on the quest numbers having
    // no gaps: for hire_shop_manager_1x it is collect_coins_100x.
    const QuestState before = Quest(static_cast<QuestType>(static_cast<int>(step.type) - 1));
    const auto next = chain.GetNextQuest(before);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->questType, step.type);
    EXPECT_EQ(next->targetAmount, step.target);
    EXPECT_FALSE(next->isLnTarget);
    EXPECT_EQ(next->currentAmount, QuestChain::IsCashQuest(step.type) ? 50 : 0);
    EXPECT_EQ(GlobalConstant::QuestName(step.type), step.text);
}

// produce_rolls_3x has no row, because no counted quest comes before it; it is checked below
// through StartFirstQuest.
INSTANTIATE_TEST_SUITE_P(
    CountedQuests, QuestChainOrder,
    ::testing::Values(ChainStep{QuestType::deliver_rolls_to_shop_1x, "Deliver Minions to the Warehouse", 1},
                      ChainStep{QuestType::deliver_rolls_to_residents_1x, "Deliver Minions to the Rocket", 1},
                      ChainStep{QuestType::upgrade_line_1x, "Upgrade Conveyer", 1},
                      ChainStep{QuestType::collect_coins_100x, "Collect 100 Cash", 100},
                      ChainStep{QuestType::hire_shop_manager_1x, "Hire Warehouse Manager", 1},
                      ChainStep{QuestType::collect_coins_300x, "Collect 300 Cash", 300},
                      ChainStep{QuestType::hire_lift_manager_1x, "Hire Elevator Manager", 1},
                      ChainStep{QuestType::collect_coins_1000x, "Collect 1000 Cash", 1000},
                      ChainStep{QuestType::hire_line_manager_1x, "Hire Conveyer Manager", 1},
                      ChainStep{QuestType::collect_coins_2000x, "Collect 2000 Cash", 2000},
                      ChainStep{QuestType::unlock_line_2_1x, "Unlock Conveyer #2", 1}),
    [](const auto& p) { return testing::TestName(p.param.text); });

TEST_F(QuestChainTest, TheFirstQuestAndTheRocketStagesHaveTheirTexts) {
    EXPECT_EQ(GlobalConstant::QuestName(QuestType::undefined), "No one quest");
    EXPECT_EQ(GlobalConstant::QuestName(QuestType::produce_rolls_3x), "Produce 3 Minions");
    // The stages are numbered right after unlock_line_2_1x, which is 12, so stage 1 is 13 and
    // stage 5 is 17.
    for (int stage = 1; stage <= 5; ++stage)
        EXPECT_EQ(GlobalConstant::QuestName(static_cast<QuestType>(12 + stage)),
                  "Build Rocket Stage #" + std::to_string(stage));

    Chain().StartFirstQuest();
    ASSERT_NE(state.questState, nullptr);
    EXPECT_EQ(state.questState->questType, QuestType::produce_rolls_3x);
    EXPECT_EQ(state.questState->targetAmount, 3);
    EXPECT_EQ(state.questState->currentAmount, 0);
}

struct RocketCase {
    double progress;
    QuestType expected;
    double target;
};

class QuestChainRocket : public QuestChainTest, public ::testing::WithParamInterface<RocketCase> {};

// After the last counted quest the chain goes to the first stage not yet
// passed, so a jump of the progress over milestones skips their quests; a
// rocket stage goes on the same way.
TEST_P(QuestChainRocket, GoesToTheFirstStageNotYetPassed) {
    const RocketCase& c = GetParam();
    state.buildRocketProgress.SetValue(LargeNumber(c.progress));
    QuestChain chain = Chain();
    // The same answer is expected from both starting points: with 20 K, stage 1 leads to stage 3,
    // not to stage 2, because the progress decides and not the previous quest.
    for (QuestType after : {QuestType::unlock_line_2_1x, QuestType::build_rocket_stage_1}) {
        const auto next = chain.GetNextQuest(Quest(after));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->questType, c.expected);
        EXPECT_TRUE(next->isLnTarget);
        EXPECT_EQ(next->lnTargetAmount, LargeNumber(c.target));
        EXPECT_EQ(next->lnCurrentAmount, LargeNumber(c.progress));
    }
}

// A progress equal to a milestone has passed it: 1 K gives stage 2. With no progress even stage 1
// leads to stage 1 again, and 9.99 M, just short of 10 M, still gives the last stage.
INSTANTIATE_TEST_SUITE_P(Stages, QuestChainRocket,
                         ::testing::Values(RocketCase{0.0, QuestType::build_rocket_stage_1, 1e3},
                                           RocketCase{20e3, QuestType::build_rocket_stage_3, 100e3},
                                           RocketCase{1e3, QuestType::build_rocket_stage_2, 10e3},
                                           RocketCase{9.99e6, QuestType::build_rocket_stage_5, 10e6}),
                         [](const auto& p) {
                             return "At" + testing::NumberName(p.param.progress) + "Gives" +
                                    testing::TestName(GlobalConstant::QuestName(p.param.expected));
                         });

// Past the last stage, or with the progress past every milestone, the chain
// ends with an undefined quest instead of reading past the milestones.
TEST_F(QuestChainTest, EndsCleanlyWhenNoStageIsLeft) {
    // 50 M lies beyond the last milestone of 10 M, so no stage is left from any of the three
    // starting quests.
    state.buildRocketProgress.SetValue(LargeNumber(50e6));
    QuestChain chain = Chain();
    for (QuestType after :
         {QuestType::unlock_line_2_1x, QuestType::build_rocket_stage_3, QuestType::build_rocket_stage_5}) {
        const auto next = chain.GetNextQuest(Quest(after));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->questType, QuestType::undefined) << static_cast<int>(after);
        EXPECT_FALSE(next->isLnTarget);
    }
    QuestType type = QuestType::undefined;
    // -1 stands for no stage found, so a caller has to test the result before using it as an
    // index.
    EXPECT_EQ(chain.FindBuildRocketQuest(type), -1);
}

TEST_F(QuestChainTest, ACountedQuestResetsTheUpgradeCountersARocketQuestDoesNot) {
    state.lineUpgradeCounter = state.liftUpgradeCounter = state.shopUpgradeCounter = 7;
    QuestChain chain = Chain();
    // The returned quests are dropped on purpose: the counters are reset merely by asking for the
    // next quest. The rocket step is asked for first, because the counted one wipes out the 7 that
    // shows the counters were left alone.
    chain.GetNextQuest(Quest(QuestType::unlock_line_2_1x));
    EXPECT_EQ(state.lineUpgradeCounter, 7);
    chain.GetNextQuest(Quest(QuestType::hire_shop_manager_1x));
    EXPECT_EQ(state.lineUpgradeCounter, 0);
    EXPECT_EQ(state.liftUpgradeCounter, 0);
    EXPECT_EQ(state.shopUpgradeCounter, 0);
}

struct IntCase {
    double value;
    int32_t expected;
};
class LNtoIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(LNtoIntCases, RoundsHalvesToEvenAndSaturates) {
    EXPECT_EQ(QuestChain::LNtoInt(LargeNumber(GetParam().value)), GetParam().expected);
}

// 2.5 goes down to 2 and 3.5 up to 4, each to its even neighbour, and 299.6 gives 300 where
// cutting off would give 299. 1e12 is far above the int32_t maximum of 2147483647, so it has to be
// clamped before the conversion, which C++ leaves undefined for values out of range.
INSTANTIATE_TEST_SUITE_P(Values, LNtoIntCases,
                         ::testing::Values(IntCase{2.5, 2}, IntCase{3.5, 4}, IntCase{1.5e6, 1'500'000},
                                           IntCase{299.6, 300}, IntCase{0.0, 0},
                                           IntCase{1e12, std::numeric_limits<int32_t>::max()},
                                           IntCase{-1e12, std::numeric_limits<int32_t>::min()}),
                         [](const auto& p) { return "Of" + testing::NumberName(p.param.value); });

struct OldUserCase {
    const char* name;
    bool tutorFinished;
    int phase;
    bool courierAuto, liftAuto, lineAuto;
    int linesBought;
    double rocketProgress;
    QuestType expected;  // undefined: no quest
    // Compared for counted quests only; rows that expect a rocket quest or none leave it at 0.
    int32_t target;
};

class OldUser : public QuestChainTest, public ::testing::WithParamInterface<OldUserCase> {};

TEST_P(OldUser, GetsTheQuestItsProgressCallsFor) {
    const OldUserCase& c = GetParam();
    tutorFinished = c.tutorFinished;
    phase = c.phase;
    (*state.deliveryManStates)[0]->is_auto = c.courierAuto;
    state.porterState->is_auto = c.liftAuto;
    (*state.catwalkStates)[0]->is_auto = c.lineAuto;
    // The fixture creates two line records, so linesBought may be at most 2; a larger number would
    // index past the list.
    for (int i = 0; i < c.linesBought; ++i) (*state.catwalkStates)[static_cast<std::size_t>(i)]->is_active = true;
    state.buildRocketProgress.SetValue(LargeNumber(c.rocketProgress));
    // 420 is above the target of the 300-cash case, and the full 420 is still expected there: the
    // starting amount is not cut to the target.
    state.playerMoney.SetValue(LargeNumber(420.0));

    const bool created = Chain().SetQuestForOldUser();
    EXPECT_EQ(created, c.expected != QuestType::undefined);
    if (!created) {
        // When nothing fits, the state keeps no quest object at all, unlike GetNextQuest, which
        // returns an undefined quest at the end of the chain.
        EXPECT_EQ(state.questState, nullptr);
        return;
    }
    ASSERT_NE(state.questState, nullptr);
    EXPECT_EQ(state.questState->questType, c.expected);
    if (QuestChain::IsRocketQuest(c.expected)) {
        EXPECT_TRUE(state.questState->isLnTarget);
        EXPECT_EQ(state.questState->lnCurrentAmount, LargeNumber(c.rocketProgress));
    } else {
        EXPECT_EQ(state.questState->targetAmount, c.target);
        EXPECT_EQ(state.questState->currentAmount, QuestChain::IsCashQuest(c.expected) ? 420 : 0);
    }
}

// With the tutorial unfinished, the first manager missing in the order shop, lift, line decides. A
// missing shop manager gives the hiring quest itself, but a missing lift manager gives
// collect_coins_300x, the cash quest before his hiring. A finished tutorial goes by the rocket
// instead: 5e4 has passed 10 K, so stage 3 with its 100 K comes next.
INSTANTIATE_TEST_SUITE_P(
    Saves, OldUser,
    ::testing::Values(
        OldUserCase{"finished", true, 2, true, true, true, 2, 0.0, QuestType::build_rocket_stage_1, 0},
        OldUserCase{"finishedMidRocket", true, 2, true, true, true, 2, 5e4, QuestType::build_rocket_stage_3, 0},
        OldUserCase{"finishedRocketDone", true, 2, true, true, true, 2, 1e9, QuestType::undefined, 0},
        OldUserCase{"notStarted", false, 0, false, false, false, 1, 0.0, QuestType::undefined, 0},
        OldUserCase{"noShopManager", false, 1, false, false, false, 1, 0.0, QuestType::hire_shop_manager_1x, 1},
        OldUserCase{"noLiftManager", false, 1, true, false, false, 1, 0.0, QuestType::collect_coins_300x, 300},
        OldUserCase{"noLineManager", false, 1, true, true, false, 1, 0.0, QuestType::collect_coins_1000x, 1000},
        OldUserCase{"oneLine", false, 1, true, true, true, 1, 0.0, QuestType::collect_coins_2000x, 2000},
        OldUserCase{"twoLines", false, 1, true, true, true, 2, 0.0, QuestType::undefined, 0}),
    [](const ::testing::TestParamInfo<OldUserCase>& param) { return std::string(param.param.name); });

TEST_F(QuestChainTest, OldUserKeepsAQuestItHas) {
    tutorFinished = true;
    state.questState = std::make_unique<QuestState>(Quest(QuestType::collect_coins_1000x));
    // The quest in place wins over the finished tutorial, which would otherwise lead to the
    // rocket.
    EXPECT_FALSE(Chain().SetQuestForOldUser());
    EXPECT_EQ(state.questState->questType, QuestType::collect_coins_1000x);
    // An undefined quest counts as none.
    state.questState->questType = QuestType::undefined;
    // The same state now yields a quest: the tutorial is finished and the rocket's progress was
    // never set, so the first stage is due.
    EXPECT_TRUE(Chain().SetQuestForOldUser());
    EXPECT_EQ(state.questState->questType, QuestType::build_rocket_stage_1);
}

}  // namespace
}  // namespace rf
