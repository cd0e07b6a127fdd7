/*
 * Checks how GameSettings derives its miner lines from one template record, and that the porter
 * capacity table has no gaps and the right values. The derivation tests start from the same small
 * template, request or generate lines, and compare them with fixed figures. Lines build on each
 * other, so one suite checks absolute values and another only the ratio between neighbours, which
 * shows at which line a wrong factor enters. The capacity tests look up the row that contains a
 * level and compare its bounds and growth.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/TestNames.h"
#include "settings/GameSettings.h"

namespace rf {
namespace {

// Cost 4 and revenue 1 keep the derived figures easy to follow: a line's cost is 4 times the
// product of the cost factors up to it, and its revenue is the product of the revenue factors.
GameSettings TemplateSettings() {
    GameSettings g;
    g.baseMinerSettings.rigBaseCost = LargeNumber(4.0);
    g.baseMinerSettings.initialRevenue = LargeNumber(1.0);
    g.baseMinerSettings.basePeriod = 3.0;
    g.baseMinerSettings.baseGrowthRate = 1.1;
    g.baseMinerSettings.rigCostMultiplier = 1.15;
    return g;
}

TEST(GetMinerSettings, FirstCallCreatesTheTemplateLineWhateverIdWasAsked) {
    GameSettings g = TemplateSettings();
    g.baseMinerSettings.EarningReceiveFraction = 1.5f;
    g.baseMinerSettings.IsSimpleLevelProfitMultiplier = true;

    const MinerSettings& first = g.GetMinerSettings(7);
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.rigBaseCost, LargeNumber(4.0));
    EXPECT_EQ(first.initialRevenue, LargeNumber(1.0));
    EXPECT_DOUBLE_EQ(first.basePeriod, 3.0);
    EXPECT_DOUBLE_EQ(first.baseGrowthRate, 1.1);
    EXPECT_DOUBLE_EQ(first.rigCostMultiplier, 1.15);
    // Run-time fields start fresh instead of being copied from the template.
    EXPECT_EQ(first.EarningReceiveFraction, 0.0f);
    EXPECT_FALSE(first.IsSimpleLevelProfitMultiplier);

    const MinerSettings& second = g.GetMinerSettings(7);
    EXPECT_EQ(second.id, 7);
    EXPECT_EQ(second.rigBaseCost, LargeNumber(80.0));
    EXPECT_EQ(second.initialRevenue, LargeNumber(10.0));
    ASSERT_EQ(g.GetMinerSettingsList().size(), 2u);

    // A third lookup finds the record instead of deriving another.
    EXPECT_EQ(&g.GetMinerSettings(7), &second);
    EXPECT_EQ(g.GetMinerSettingsList().size(), 2u);
}

TEST(GenerateMinerSettings, TwiceLeavesThirtyRecordsInIdOrder) {
    GameSettings g = TemplateSettings();
    g.GenerateMinerSettings();
    g.GenerateMinerSettings();
    const auto& list = g.GetMinerSettingsList();
    ASSERT_EQ(list.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(list[static_cast<std::size_t>(i)].id, i);
    }
}

TEST(GenerateMinerSettings, RecordsHandedOutStayValidWhileLaterLinesAreDerived) {
    GameSettings g = TemplateSettings();
    // This reference is held while 29 more records are appended, so the list must not move its
    // elements when it grows.
    MinerSettings& line0 = g.GetMinerSettings(0);
    line0.EarningReceiveFraction = 1.2f;
    g.GenerateMinerSettings();
    EXPECT_EQ(&line0, &g.GetMinerSettingsList().front());
    EXPECT_EQ(line0.EarningReceiveFraction, 1.2f);
}

struct LineCase {
    int id;
    double cost;
    double revenue;
};

class DerivedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DerivedLine, CostAndRevenueFollowTheFactorTable) {
    GameSettings g = TemplateSettings();
    g.GenerateMinerSettings();
    const auto& c = GetParam();
    const MinerSettings& line = g.GetMinerSettingsList()[static_cast<std::size_t>(c.id)];
    EXPECT_EQ(line.rigBaseCost, LargeNumber(c.cost));
    EXPECT_EQ(line.initialRevenue, LargeNumber(c.revenue));
}

INSTANTIATE_TEST_SUITE_P(Template4And1, DerivedLine,
                         ::testing::Values(LineCase{0, 4, 1}, LineCase{1, 400, 50}, LineCase{2, 8000, 500},
                                           LineCase{5, 640'000'000, 15'000'000}),
                         [](const auto& p) { return "Line" + testing::NumberName(p.param.id); });

struct StepCase {
    int id;
    double costFactor;
    double revenueFactor;
};

class DerivedStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(DerivedStep, EachLineMultipliesItsPredecessor) {
    GameSettings g = TemplateSettings();
    g.GenerateMinerSettings();
    const auto& c = GetParam();
    const auto& list = g.GetMinerSettingsList();
    const MinerSettings& previous = list[static_cast<std::size_t>(c.id - 1)];
    const MinerSettings& line = list[static_cast<std::size_t>(c.id)];
    EXPECT_EQ(line.rigBaseCost, previous.rigBaseCost * LargeNumber(c.costFactor));
    EXPECT_EQ(line.initialRevenue, previous.initialRevenue * LargeNumber(c.revenueFactor));
}

INSTANTIATE_TEST_SUITE_P(Factors, DerivedStep,
                         ::testing::Values(StepCase{1, 100, 50}, StepCase{4, 20, 10}, StepCase{5, 200, 300},
                                           StepCase{9, 20, 10}, StepCase{10, 2000, 10000}, StepCase{15, 20000, 20000},
                                           StepCase{20, 200000, 40000}, StepCase{25, 2000000, 80000},
                                           StepCase{29, 20, 10}),
                         [](const auto& p) { return "Step" + testing::NumberName(p.param.id); });

// Returns a copy of the first row whose inclusive range holds the level, so callers may pass a
// temporary table. A level outside every row gives an empty optional.
std::optional<PorterMilestone> RowFor(const std::vector<PorterMilestone>& rows, int level) {
    for (const auto& r : rows) {
        if (r.levelMin <= level && level <= r.levelMax) {
            return r;
        }
    }
    return std::nullopt;
}

TEST(CapacityMilestones, SixtyOneContiguousRowsFromOneTo1500) {
    const auto rows = SettingsUtils::CreatePorterCapacityMilestones();
    ASSERT_EQ(rows.size(), 61u);
    EXPECT_EQ(rows.front().levelMin, 1);
    EXPECT_EQ(rows.back().levelMax, 1500);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].levelMin, rows[i - 1].levelMax + 1) << "row " << i;
    }
}

struct LevelCase {
    int level;
    int levelMin;
    int levelMax;
    float growth;
    bool solid;
};

class CapacityRow : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CapacityRow, LevelFallsInTheExpectedRow) {
    const auto& c = GetParam();
    const auto row = RowFor(SettingsUtils::CreatePorterCapacityMilestones(), c.level);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->levelMin, c.levelMin);
    EXPECT_EQ(row->levelMax, c.levelMax);
    EXPECT_EQ(row->capacityGrowth, c.growth);
    EXPECT_EQ(row->isSolid, c.solid);
}

// The solid rows listed here cover a single level, such as 40..40, and grow faster than the range
// rows. Level 20 is not one of them: it only closes the range 11..20.
INSTANTIATE_TEST_SUITE_P(
    Levels, CapacityRow,
    ::testing::Values(LevelCase{1, 1, 9, 1.33f, false}, LevelCase{10, 10, 10, 2.66f, true},
                      LevelCase{20, 11, 20, 1.33f, false}, LevelCase{40, 40, 40, 2.22f, true},
                      LevelCase{200, 200, 200, 2.22f, true}, LevelCase{201, 201, 249, 1.11f, false},
                      LevelCase{250, 250, 250, 3.33f, true}, LevelCase{500, 500, 500, 6.66f, true},
                      LevelCase{1000, 1000, 1000, 6.66f, true}, LevelCase{1001, 1001, 1049, 1.11f, false},
                      LevelCase{1450, 1450, 1450, 3.33f, true}, LevelCase{1500, 1500, 1500, 6.66f, true}),
    [](const auto& p) { return "Level" + testing::NumberName(p.param.level); });

TEST(CapacityMilestones, NoRowAbove1500) {
    const auto rows = SettingsUtils::CreatePorterCapacityMilestones();
    EXPECT_FALSE(RowFor(rows, 1501).has_value());
    EXPECT_FALSE(RowFor(rows, 0).has_value());
}

TEST(CapacityMilestones, LiftAndDeliveryMenOwnSeparateEqualTables) {
    GameSettings g;
    auto& lift = g.porterSettings.porterMilestones;
    auto& men = g.deliveryManSettings.capacityMilestones;
    ASSERT_EQ(lift.size(), 61u);
    ASSERT_EQ(men.size(), 61u);
    // A shared table would carry this change over to the delivery men; theirs must keep 1.33 in
    // its first row.
    lift[0].capacityGrowth = 9.0f;
    EXPECT_EQ(men[0].capacityGrowth, 1.33f);
}

}  // namespace
}  // namespace rf
