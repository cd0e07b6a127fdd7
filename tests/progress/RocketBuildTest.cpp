/*
 * Checks how a running progress total becomes the rocket stage under construction with its fade,
 * and how a quest type maps to a stage. Stages count from 0, and -1 stands for no stage on both
 * paths. The functions are called directly on plain values, without a game session, so the tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/TestNames.h"
#include "progress/RocketBuild.h"
#include "state/GlobalConstant.h"

namespace rf {
namespace {

struct ProgressCase {
    double progress;
    int stage;
    float alpha;
};

class RocketProgress : public ::testing::TestWithParam<ProgressCase> {};

// Milestones 100, 300, 600: finished stages are opaque, the stage under
// construction fades in from 0.1 (clamped) to 1, the last milestone
// completes the rocket.
TEST_P(RocketProgress, GivesTheStageUnderConstructionAndItsFade) {
    const std::vector<LargeNumber> milestones{LargeNumber(100.0), LargeNumber(300.0), LargeNumber(600.0)};
    const ProgressCase& c = GetParam();
    const RocketStage build = RocketBuild::Evaluate(milestones, LargeNumber(c.progress));
    EXPECT_EQ(build.stage, c.stage);
    EXPECT_NEAR(build.alpha, c.alpha, 1e-4f);
}

// The fade is the share of the way from the previous milestone to the next: 150 lies (150 - 100) /
// (300 - 100) = 0.25 into stage 1. At exactly 100 that share is 0, so the clamp lifts it to 0.1.
INSTANTIATE_TEST_SUITE_P(Milestones, RocketProgress,
                         ::testing::Values(ProgressCase{0.0, 0, 0.1f},     // nothing yet: the clamp
                                           ProgressCase{50.0, 0, 0.5f},    //
                                           ProgressCase{100.0, 1, 0.1f},   // on a milestone: the next stage
                                           ProgressCase{150.0, 1, 0.25f},  //
                                           ProgressCase{599.0, 2, 299.0f / 300.0f},
                                           ProgressCase{600.0, -1, 1.0f},  // complete
                                           ProgressCase{1.0e9, -1, 1.0f}),
                         [](const auto& p) { return "At" + testing::NumberName(p.param.progress); });

TEST(RocketProgress, HugeAmountsCompareAcrossMagnitudes) {
    // 1 K, 1 M, 1 B: 500 K is halfway through the second stage.
    const std::vector<LargeNumber> milestones{LargeNumber(1.0, 1), LargeNumber(1.0, 2), LargeNumber(1.0, 3)};
    // In thousands: (500.5 - 1) / (1000 - 1) = 499.5 / 999 = 0.5, so the fade starts from the
    // first milestone and not from zero.
    const RocketStage build = RocketBuild::Evaluate(milestones, LargeNumber(500.5, 1));
    EXPECT_EQ(build.stage, 1);
    EXPECT_NEAR(build.alpha, 0.5f, 1e-3f);
}

TEST(RocketProgress, NoMilestonesMeansNothingLeftToBuild) {
    EXPECT_EQ(RocketBuild::Evaluate({}, LargeNumber{}).stage, -1);
}

struct QuestCase {
    QuestType type;
    int stage;
};

class QuestStage : public ::testing::TestWithParam<QuestCase> {};

TEST_P(QuestStage, OnlyRocketQuestsNameAStage) {
    EXPECT_EQ(RocketBuild::StageOfQuest(GetParam().type), GetParam().stage);
}

// Quest names count from 1 and stages from 0, so build_rocket_stage_5 expects 4. A type can be
// listed once, since the test name is made from it and GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Quests, QuestStage,
    ::testing::Values(QuestCase{QuestType::build_rocket_stage_1, 0}, QuestCase{QuestType::build_rocket_stage_3, 2},
                      QuestCase{QuestType::build_rocket_stage_5, 4}, QuestCase{QuestType::unlock_line_2_1x, -1},
                      QuestCase{QuestType::collect_coins_100x, -1}, QuestCase{QuestType::undefined, -1}),
    [](const auto& p) { return testing::TestName(GlobalConstant::QuestName(p.param.type)); });

}  // namespace
}  // namespace rf
