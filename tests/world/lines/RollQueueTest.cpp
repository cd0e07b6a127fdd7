/*
 * Drives one conveyor unit by hand through PlayAnimation and Tick, with no game running.
 * PlayAnimation takes the cycle's progress and the unit's place in the queue, 0 being the front; a
 * wrap of the progress makes the front unit fall, and Tick then runs the fall's time down. The
 * last test covers the choice of a line's background.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/ToiletRollPresenter.h"

namespace rf {
namespace {

// One unit on a 7-unit conveyor from x 0 to x 7, outside any pool.
struct RollFixture : ::testing::Test {
    RollFixture() : roll(ToiletRollPresenter::Create(root)) {
        roll.startPoint = {0, 0, 0};
        roll.endPoint = {7, 0, 0};
        roll.OnDispose = [this] { ++fallsStarted; };
    }
    float X() const { return roll.GetNode().LocalPosition().x; }
    // Declared before roll because members are built in declaration order and Create needs a
    // finished node.
    Node root;
    ToiletRollPresenter& roll;
    int fallsStarted = 0;
};

TEST_F(RollFixture, ShiftFollowsThePeriod) {
    // The shift is 1.4 units per second of period: 2.5 * 1.4 = 3.5.
    for (auto [period, shift] : {std::pair{5.0f, 7.0f}, {2.5f, 3.5f}, {10.0f, 14.0f}}) {
        roll.CalculateShift(period);
        EXPECT_FLOAT_EQ(roll.Shift(), shift) << "period " << period;
    }
}

TEST_F(RollFixture, FrontUnitAdvancesWithProgressAndFallsOnceAtTheCycleEnd) {
    roll.CalculateShift(5.0f);
    roll.PlayAnimation(0.5f, 0);
    EXPECT_FLOAT_EQ(X(), 7.0f - 0.5f * 7.0f);
    roll.PlayAnimation(0.75f, 0);
    EXPECT_FLOAT_EQ(X(), 7.0f - 0.25f * 7.0f) << "a quarter cycle is a quarter shift";
    // Progress dropping from 0.75 to 0 is the end of the cycle, which starts the fall.
    roll.PlayAnimation(0.0f, 0);
    EXPECT_EQ(fallsStarted, 1);
    EXPECT_TRUE(roll.IsFalling());
    EXPECT_FLOAT_EQ(X(), 7.0f) << "the falling unit jumps to the end";
    roll.PlayAnimation(0.0f, 0);
    roll.PlayAnimation(0.0f, 0);
    EXPECT_EQ(fallsStarted, 1) << "progress that stays at 0 does not fall again";
}

TEST_F(RollFixture, UnitsBehindTheFrontCarryOnThroughAWrapWithoutAJump) {
    roll.CalculateShift(5.0f);
    roll.PlayAnimation(0.98f, 2);
    // The wrapped step is added to the last progress, 0.98 + 0.02 = 1.00, so place 2 stands at 7 -
    // (3 - 1.00) * 7 = -7.
    roll.PlayAnimation(0.02f, 2);
    EXPECT_EQ(fallsStarted, 0);
    EXPECT_NEAR(X(), 7.0f - 2.0f * 7.0f, 1e-4f) << "drawn at L + p: two shifts behind the end";
    EXPECT_FLOAT_EQ(roll.LastProgress(), 0.0f);
}

TEST_F(RollFixture, ProgressPastTheEndBeforeAnyPlacementIsIgnored) {
    roll.GetNode().SetLocalPosition(1.5f, 0.0f);
    roll.PlayAnimation(1.2f, 0);
    EXPECT_EQ(fallsStarted, 0);
    EXPECT_FLOAT_EQ(X(), 1.5f);
}

TEST_F(RollFixture, FallEndsAfterItsTimeAndRunsTheOneShotCallbackOnce) {
    int placed = 0;
    roll.OnStartFallingAnimation = [&] { ++placed; };
    roll.PlayAnimation(0.6f, 0);
    // Past the end counts here because 0.6 has already placed the unit.
    roll.PlayAnimation(1.1f, 0);
    ASSERT_TRUE(roll.IsFalling());
    roll.Tick(ToiletRollPresenter::kFallSeconds * 0.5f);
    EXPECT_EQ(placed, 0);
    roll.Tick(ToiletRollPresenter::kFallSeconds);
    EXPECT_EQ(placed, 1);
    EXPECT_FALSE(roll.IsFalling());
    roll.Tick(1.0f);
    EXPECT_EQ(placed, 1);
}

TEST(LineLooks, BackgroundBandByLineNumber) {
    const std::pair<int, int> cases[] = {{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {25, 4}, {26, 5}, {30, 5}, {99, 5}};
    for (auto [line, band] : cases) EXPECT_EQ(CatwalkPresenter::BackgroundIndex(line), band) << "line " << line;
}

}  // namespace
}  // namespace rf
