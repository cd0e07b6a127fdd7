/*
 * Checks which solid row of a milestone table comes next for a level, how far the level has come
 * since the last solid one, and whether the very next level reaches it. The first suite runs on
 * the default porter settings, the second test on a small table that mixes solid and other rows.
 */
#include <gtest/gtest.h>

#include "common/TestNames.h"
#include "control/CarrierBoost.h"
#include "settings/GameSettings.h"

namespace rf {
namespace {

// The lift's boosts over the game's capacity table.
struct BoostCase {
    int level;
    bool hasNext;
    int nextLevel;
    // Share of the way from the last boost, or from level 1 before the first; compared only when
    // there is a next boost.
    float progress;
    bool nextIsBoost;
};

class LiftBoost : public ::testing::TestWithParam<BoostCase> {};

TEST_P(LiftBoost, NextSolidRowAndBarFromTheLastOnePassed) {
    const PorterSettings settings;
    const BoostCase& c = GetParam();
    const CarrierBoost boost = CarrierBoost::For(settings.porterMilestones, c.level);
    EXPECT_EQ(boost.hasNext, c.hasNext);
    if (c.hasNext) {
        EXPECT_EQ(boost.nextLevel, c.nextLevel);
        EXPECT_FLOAT_EQ(boost.progress, c.progress);
    }
    EXPECT_EQ(CarrierBoost::IsNextLevelMilestone(settings.porterMilestones, c.level), c.nextIsBoost);
}

// Level 9 has gone 8 of the 9 levels from 1 to 10, hence 8/9. On level 10 itself the bar starts
// again at 0 and aims at 40.
INSTANTIATE_TEST_SUITE_P(CapacityTable, LiftBoost,
                         ::testing::Values(BoostCase{1, true, 10, 0.0f, false},
                                           BoostCase{9, true, 10, 8.0f / 9.0f, true},
                                           BoostCase{10, true, 40, 0.0f, false}, BoostCase{200, true, 250, 0.0f, false},
                                           BoostCase{1000, true, 1050, 0.0f, false}),
                         [](const auto& p) { return "Level" + testing::NumberName(p.param.level); });

TEST(CarrierBoost, NonSolidRowsAreStepsNotBoosts) {
    const std::vector<PorterMilestone> table{
        {1, 4, 1.0f, false}, {5, 9, 2.0f, true}, {10, 19, 1.5f, false}, {20, 30, 2.0f, true}};
    const CarrierBoost boost = CarrierBoost::For(table, 12);
    EXPECT_EQ(boost.nextLevel, 20);
    // The row at 10 is not solid, so the bar still runs from 5 to 20: (12 - 5) / (20 - 5) = 7/15.
    EXPECT_FLOAT_EQ(boost.progress, 7.0f / 15.0f);
    // Level 10 does open a new row, but not a solid one.
    EXPECT_FALSE(CarrierBoost::IsNextLevelMilestone(table, 9));
    EXPECT_TRUE(CarrierBoost::IsNextLevelMilestone(table, 19));
    // Past the last solid row there is no next boost.
    EXPECT_FALSE(CarrierBoost::For(table, 25).hasNext);
}

}  // namespace
}  // namespace rf
