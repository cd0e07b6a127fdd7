/*
 * Checks the generator's arithmetic: profit per cycle, income per second, worker prices and
 * milestone lookups. Settings and state are filled in first, then the generator is built and
 * changed through its increment and factor methods, and the derived values are read back. The
 * defaults give a profit of 10 per 2 s period with one worker, growing by 1.1 per worker. Period
 * factors shorten the cycle and profit factors raise the payout; the pure figures include the
 * former but not the latter.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "GeneratorFixture.h"
#include "common/TestNames.h"

namespace rf::test {
namespace {

// Profit per cycle: investor x upgrade x revenue, where a milestone replaces
// the growth factor only for the step to exactly its level.
struct ProfitCase {
    int level;
    double expected;
    friend std::ostream& operator<<(std::ostream& os, const ProfitCase& c) {
        return os << "level " << c.level << " -> " << c.expected;
    }
};

class PurePPPForLevel : public GeneratorFixture, public ::testing::WithParamInterface<ProfitCase> {};

TEST_P(PurePPPForLevel, AppliesGrowthMilestoneAndUpgrade) {
    Line().initialRevenue = LargeNumber(1.0);
    Line().baseGrowthRate = 1.1;
    settings.milestones = {{3, 2.0, 1, 0}};
    settings.upgradeBaseNumber = 2;
    MinerGenerator& g = BuildOwned();
    // One upgrade with base 2 doubles the profit, which is why level 1 expects 2.0 from a revenue
    // of 1.0.
    g.IncrementUpgradeLevel(1);

    EXPECT_EQ(g.CalculatePurePPPForLevel(GetParam().level), LargeNumber(GetParam().expected));
}

// Level 2 is 2 x 1.1 = 2.2. The step to level 3 uses the milestone's 2.0 instead of 1.1, giving
// 4.4, and level 4 grows by 1.1 again to 4.84.
INSTANTIATE_TEST_SUITE_P(Levels, PurePPPForLevel,
                         ::testing::Values(ProfitCase{1, 2.0}, ProfitCase{2, 2.2}, ProfitCase{3, 4.4},
                                           ProfitCase{4, 4.84}),
                         [](const auto& p) { return "Level" + testing::NumberName(p.param.level); });

TEST_F(GeneratorFixture, ProfitObservableFollowsCountsAndUpgrades) {
    Line().initialRevenue = LargeNumber(1.0);
    settings.milestones = {{3, 2.0, 1, 0}};
    settings.upgradeBaseNumber = 2;
    MinerGenerator& g = BuildOwned();
    // An owned line starts with one worker, so this makes three and reaches the milestone.
    g.IncrementMinerCount(2);
    g.IncrementUpgradeLevel(1);

    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(4.4));
    EXPECT_EQ(g.GetAps(), LargeNumber(2.2));  // P = 2
    EXPECT_EQ(state.levelCount, 3);
    EXPECT_EQ(state.upgradeLevel, 1);
}

TEST_F(GeneratorFixture, SimpleProfitFormIsLinearInWorkers) {
    // In this form the profit is workers x revenue, 7 x 10 = 70; neither the growth rate nor the
    // milestone at 3 takes part.
    Line().IsSimpleLevelProfitMultiplier = true;
    settings.milestones = {{3, 2.0, 1, 0}};
    MinerGenerator& g = Build();
    EXPECT_EQ(g.CalculatePurePPPForLevel(7), LargeNumber(70.0));
}

TEST_F(GeneratorFixture, PrestigeCountsOnlyWithInvestor) {
    settings.prestigeCoef = 0.5;
    state.prestige = LargeNumber(4.0);
    MinerGenerator& g = BuildOwned();
    // The stored prestige of 4 has no effect until the investor is enabled.
    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(10.0));

    g.EnableInvestor(true);
    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(30.0));  // 1 + 4 x 0.5

    // Prestige adds up to 6, so the factor becomes 1 + 6 x 0.5 = 4.
    g.IncrementPrestigeLevel(LargeNumber(2.0));
    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(40.0));
    EXPECT_EQ(state.prestige, LargeNumber(6.0));
}

TEST_F(GeneratorFixture, PeriodFactorSetsPeriodAndIncome) {
    Line().basePeriod = 4.0;
    MinerGenerator& g = BuildOwned();
    g.AddNewExternalPeriodCoef("roll_coef", 0.5);

    EXPECT_DOUBLE_EQ(g.GetCurrentPeriod().Value(), 2.0);
    EXPECT_DOUBLE_EQ(g.CalculateMiningFrequency(), 0.5);
    // The payout stays at 10 while the period halves from 4 s to 2 s, so income per second doubles
    // from 2.5 to 5.
    EXPECT_EQ(g.GetAps(), g.GetProfitPerPeriod().Value() / 2.0);

    g.RemoveExternalPeriodCoef("roll_coef");
    EXPECT_DOUBLE_EQ(g.GetCurrentPeriod().Value(), 4.0);
    EXPECT_EQ(g.GetAps(), LargeNumber(2.5));
}

TEST_F(GeneratorFixture, PeriodFactorsMultiply) {
    MinerGenerator& g = BuildOwned();
    g.AddNewExternalPeriodCoef("roll_coef", 0.5);
    g.AddNewExternalPeriodCoef("BlueSpecialRoll", 0.25);
    // 2 x 0.5 x 0.25 = 0.25 s; both factors apply, and neither replaces the other.
    EXPECT_DOUBLE_EQ(g.GetCurrentPeriod().Value(), 0.25);
}

TEST_F(GeneratorFixture, ProfitFactorIsLeftOutOfPureFigures) {
    MinerGenerator& g = BuildOwned();
    g.AddNewExternalAPSCoef(1, 3.0);
    g.AddNewExternalPeriodCoef("BlueSpecialRoll", 0.5);

    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(30.0));
    EXPECT_EQ(g.GetAps(), LargeNumber(30.0));  // P = 1
    EXPECT_EQ(g.CalculatePurePPPForLevel(1), LargeNumber(10.0));
    // 10 per cycle over the shortened 1 s period. The period factor counts here, as without it the
    // result would be 5, but the profit factor of 3 does not.
    EXPECT_EQ(g.GetPureAPS(1), LargeNumber(10.0));
    EXPECT_EQ(g.GetPureAPS(2), LargeNumber(11.0));

    g.RemoveExternalAPSCoef(1);
    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(10.0));
}

TEST_F(GeneratorFixture, DuplicateFactorKeysFailWithTheirMessages) {
    MinerGenerator& g = BuildOwned();
    g.AddNewExternalPeriodCoef("BlueSpecialRoll", 0.5);
    g.AddNewExternalAPSCoef(1, 2.0);

    try {
        g.AddNewExternalPeriodCoef("BlueSpecialRoll", 0.5);
        // Reached only if the duplicate was accepted; without it the test would pass when nothing
        // is thrown.
        ADD_FAILURE() << "second period factor accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "such external period coef already exists");
    }
    try {
        g.AddNewExternalAPSCoef(1, 2.0);
        ADD_FAILURE() << "second profit factor accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "such external APS coef already exists");
    }
    // The failed additions changed nothing.
    EXPECT_DOUBLE_EQ(g.GetCurrentPeriod().Value(), 1.0);
    // Had the duplicate been stored, the profit would be 40 and the period 0.5 s.
    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(20.0));
}

TEST_F(GeneratorFixture, RemovingAbsentFactorsIsIgnoredAndKeysCanReturn) {
    MinerGenerator& g = BuildOwned();
    g.RemoveExternalPeriodCoef("roll_coef");
    g.RemoveExternalAPSCoef(1);
    EXPECT_DOUBLE_EQ(g.GetCurrentPeriod().Value(), 2.0);

    g.AddNewExternalPeriodCoef("roll_coef", 0.5);
    g.RemoveExternalPeriodCoef("roll_coef");
    // Removal must free the key completely, or adding it again would throw as a duplicate.
    EXPECT_NO_THROW(g.AddNewExternalPeriodCoef("roll_coef", 1.0 / 3.0));
    EXPECT_DOUBLE_EQ(g.GetCurrentPeriod().Value(), 2.0 / 3.0);
}

// Worker prices with B = 4, r = 1.5 and two workers: the next costs 9, the
// one after 13.5.
class WorkerPriceFixture : public GeneratorFixture {
protected:
    MinerGenerator& BuildWithTwo() {
        MinerGenerator& g = BuildOwned();
        // BuildOwned already gives one worker, so one more makes the two that the prices assume.
        g.IncrementMinerCount(1);
        return g;
    }
};

TEST_F(WorkerPriceFixture, PriceOfFurtherWorkersIsTheGeometricSum) {
    MinerGenerator& g = BuildWithTwo();
    LargeNumber price;
    // The second argument is the target number of workers, not how many to add: going from two to
    // three buys one. The price is both returned and written into the argument.
    EXPECT_EQ(g.GetPriceForRigCount(price, 3), LargeNumber(9.0));
    EXPECT_EQ(price, LargeNumber(9.0));
    // Four workers means buying two: 9 + 13.5 = 22.5.
    EXPECT_EQ(g.GetPriceForRigCount(price, 4), LargeNumber(22.5));
    EXPECT_TRUE(g.GetPriceForRigCount(price, 2).IsZero());
    // A target below the current count gives a negative price, so callers must not take the result
    // for a real cost without comparing the counts.
    EXPECT_LT(g.GetPriceForRigCount(price, 1), LargeNumber{});
    EXPECT_EQ(g.GetBasePrice(), LargeNumber(4.0));
}

struct CountCase {
    double price;
    int count;
    friend std::ostream& operator<<(std::ostream& os, const CountCase& c) {
        return os << "price " << c.price << " -> " << c.count;
    }
};

// The inverse of the price query: how many further workers a given amount pays for.
class RigCountForPrice : public WorkerPriceFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RigCountForPrice, CountsWorkersThePriceCovers) {
    MinerGenerator& g = BuildWithTwo();
    EXPECT_EQ(g.GetRigCountForPrice(LargeNumber(GetParam().price)), GetParam().count);
}

// Amounts exactly at a price and just below it pin the rounding: 22.5 buys two, while 22.49 still
// covers only the first at 9. Zero and negative amounts buy none.
INSTANTIATE_TEST_SUITE_P(Prices, RigCountForPrice,
                         ::testing::Values(CountCase{9.0, 1}, CountCase{8.99, 0}, CountCase{22.5, 2},
                                           CountCase{22.49, 1}, CountCase{0.0, 0}, CountCase{-5.0, 0}),
                         [](const auto& p) { return "Price" + testing::NumberName(p.param.price); });

TEST_F(GeneratorFixture, PriceAndCountAgreeOnLargeAmounts) {
    // Line 20-like numbers: prices far beyond a double's exact integers.
    Line().rigBaseCost = LargeNumber(3.2, 8);
    Line().rigCostMultiplier = 1.13;
    MinerGenerator& g = BuildOwned();
    g.IncrementMinerCount(40);
    LargeNumber price;
    for (int k : {1, 2, 7, 25, 60}) {
        g.GetPriceForRigCount(price, g.GetMinerCount().Value() + k);
        // The tiny surplus absorbs rounding in the large-number arithmetic, so that an exact price
        // is not counted as one worker short.
        EXPECT_EQ(g.GetRigCountForPrice(price * 1.0000001), k) << k;
        // The last worker makes up at least 0.13 / 1.13, about 11%, of the sum, so taking off
        // 0.01% loses exactly one worker.
        EXPECT_EQ(g.GetRigCountForPrice(price * 0.9999), k - 1) << k;
    }
}

TEST_F(GeneratorFixture, RigCountIsZeroWhenPricesDoNotGrow) {
    Line().rigCostMultiplier = 0.9;  // a settings error; must not hang
    MinerGenerator& g = BuildOwned();
    // With a multiplier below 1 prices shrink and their sum has a limit, so an amount may never be
    // used up. The answer is 0 for either sign.
    EXPECT_EQ(g.GetRigCountForPrice(LargeNumber(-100.0)), 0);
    EXPECT_EQ(g.GetRigCountForPrice(LargeNumber(100.0)), 0);
}

// Milestones at 10, 25 and 50: the next one by worker count, and the cap.
struct NextMilestoneCase {
    int count;
    int next;
    bool canBuy;
    friend std::ostream& operator<<(std::ostream& os, const NextMilestoneCase& c) {
        return os << "count " << c.count << " -> " << c.next << (c.canBuy ? " can buy" : " capped");
    }
};

class NextMilestone : public GeneratorFixture, public ::testing::WithParamInterface<NextMilestoneCase> {};

TEST_P(NextMilestone, IsTheFirstAboveTheCountOrTheLast) {
    settings.milestones = {{10, 2.0, 2, 0}, {25, 2.0, 3, 0}, {50, 2.0, 4, 0}};
    MinerGenerator& g = BuildOwned();
    // The line starts with one worker, so adding count - 1 reaches the count; the first case adds
    // zero.
    g.IncrementMinerCount(GetParam().count - 1);
    EXPECT_EQ(g.GetNextMilestoneLevel(), GetParam().next);
    EXPECT_EQ(g.CanBuyNewLevels(), GetParam().canBuy);
}

// Each milestone is tried just below and exactly at its level. Reaching 10 already moves the
// target to 25, while at 50 and beyond the target stays at 50 and buying is closed.
INSTANTIATE_TEST_SUITE_P(Counts, NextMilestone,
                         ::testing::Values(NextMilestoneCase{1, 10, true}, NextMilestoneCase{9, 10, true},
                                           NextMilestoneCase{10, 25, true}, NextMilestoneCase{24, 25, true},
                                           NextMilestoneCase{25, 50, true}, NextMilestoneCase{49, 50, true},
                                           NextMilestoneCase{50, 50, false}, NextMilestoneCase{51, 50, false}),
                         [](const auto& p) { return "Count" + testing::NumberName(p.param.count); });

TEST_F(GeneratorFixture, MilestoneLookupRecordsPositions) {
    settings.milestones = {{10, 2.0, 2, 0}, {25, 2.0, 3, 0}, {50, 2.0, 4, 0}};
    MinerGenerator& g = BuildOwned();

    // Below the first milestone there is no result, and no position is written.
    EXPECT_EQ(g.GetMilestoneForLevel(9), nullptr);
    EXPECT_EQ(settings.milestones[0].position, 0);

    const Milestone* m = g.GetMilestoneForLevel(25);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, 25);
    EXPECT_EQ(m->position, 2);
    // The lookup numbers the milestones it passes from 1, writing into the shared settings. The
    // one at 50 lies above level 25 and keeps its 0.
    EXPECT_EQ(settings.milestones[0].position, 1);
    EXPECT_EQ(settings.milestones[2].position, 0);

    m = g.GetMilestoneForLevel(1000);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->position, 3);

    // Twelve workers lie between 10 and 25, so the current milestone is the last one reached.
    g.IncrementMinerCount(11);
    ASSERT_NE(g.GetCurrentMilestone(), nullptr);
    EXPECT_EQ(g.GetCurrentMilestone()->level, 10);
}

// The cap comes from the last milestone, so with an empty list buying stays open and callers must
// expect a null current milestone.
TEST_F(GeneratorFixture, NoMilestonesMeansNoCap) {
    MinerGenerator& g = BuildOwned();
    EXPECT_TRUE(g.CanBuyNewLevels());
    EXPECT_EQ(g.GetCurrentMilestone(), nullptr);
}

}  // namespace
}  // namespace rf::test
