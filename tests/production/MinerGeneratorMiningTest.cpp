/*
 * Feeds simulated time to one generator and checks when it pays, how much, and where the money
 * goes. Mine advances two capacitors: one times the visible cycle of P seconds, the other triggers
 * a payout at f x P and then gives up whole periods. Payouts are announced to the list that
 * WatchPayouts fills, so it is called before mining, and banked in state.catwalkMoney. A manual
 * line stops after its cycle and payout, while an automatic one runs on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GeneratorFixture.h"

namespace rf::test {
namespace {

// P = 2 s, f = 1.1, PPP = 10 throughout.
using MiningTest = GeneratorFixture;

TEST_F(MiningTest, AutomaticLinePaysEveryWholeCycleOfALongStep) {
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    WatchPayouts(g);
    clock.Advance(100);
    g.Mine(100.0f);

    ASSERT_EQ(payouts.size(), 1u);
    EXPECT_EQ(payouts[0], LargeNumber(490.0));  // trunc(50 - 0.1) = 49 cycles
    // The 49 paid cycles use up 98 s and leave 2 s, still short of the 2.2 s payout point. The
    // cycle timer ends at 0 because 100 s is a whole number of periods.
    EXPECT_NEAR(g.GetEarningCapacitor(), 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(g.GetTimeCapacitor(), 0.0);
    EXPECT_EQ(state.catwalkMoney.Value(), LargeNumber(490.0));
    EXPECT_EQ(state.started_at, kNow + 100);
    EXPECT_TRUE(g.IsActivated());
}

TEST_F(MiningTest, RunningManualLinePaysOnceForALongStepAndStops) {
    MinerGenerator& g = BuildOwned();
    WatchPayouts(g);
    g.Activate();
    g.Mine(100.0f);

    ASSERT_EQ(payouts.size(), 1u);
    EXPECT_EQ(payouts[0], LargeNumber(10.0));
    EXPECT_FALSE(g.IsActivated());
    EXPECT_EQ(state.catwalkMoney.Value(), LargeNumber(10.0));

    // The line has stopped, so more time earns nothing until the next Activate.
    g.Mine(100.0f);
    EXPECT_EQ(payouts.size(), 1u);
}

// An owned line that is neither automatic nor activated drops the time; otherwise a later tap
// would start with 100 s already stored.
TEST_F(MiningTest, IdleLineIsNotChanged) {
    MinerGenerator& g = BuildOwned();
    WatchPayouts(g);
    g.Mine(100.0f);

    EXPECT_TRUE(payouts.empty());
    EXPECT_DOUBLE_EQ(g.GetTimeCapacitor(), 0.0);
    EXPECT_DOUBLE_EQ(g.GetEarningCapacitor(), 0.0);
    EXPECT_TRUE(state.catwalkMoney.Value().IsZero());
    EXPECT_EQ(state.started_at, 0);
}

// Drives a line in frames of `step` seconds until the next payout (or the
// limit); returns the seconds it took, or a negative value when none came.
double RunUntilPayout(MinerGenerator& g, const std::vector<LargeNumber>& payouts, float step, double limit) {
    // Comparing the list's size, not its last amount, also catches a payout equal to the one
    // before.
    const std::size_t before = payouts.size();
    double elapsed = 0.0;
    while (elapsed < limit) {
        g.Mine(step);
        // The paying step is included, so the result can exceed the exact payout time by up to one
        // step.
        elapsed += static_cast<double>(step);
        if (payouts.size() != before) {
            return elapsed;
        }
    }
    return -1.0;
}

TEST_F(MiningTest, ManualCyclesArePaidAtFractionThenAfterOnePeriod) {
    constexpr float kStep = 0.01f;
    MinerGenerator& g = BuildOwned();
    WatchPayouts(g);

    g.Activate();
    const double first = RunUntilPayout(g, payouts, kStep, 10.0);
    EXPECT_GE(first, 2.2 - 1e-4);  // f x P
    EXPECT_LE(first, 2.2 + kStep + 1e-4);
    EXPECT_FALSE(g.IsActivated());

    // A tap keeps the capacitors, so later cycles start 0.2 s in.
    for (int cycle = 0; cycle < 5; ++cycle) {
        g.Activate();
        EXPECT_NEAR(g.GetCurrentMiningProgress(), 0.1, kStep);
        // The first payout took 2 s from a capacitor of about 2.2 s. With 0.2 s left, the 2.2 s
        // mark is only 2 s away, give or take one frame.
        const double later = RunUntilPayout(g, payouts, kStep, 10.0);
        EXPECT_GE(later, 2.0 - kStep - 1e-4) << cycle;
        EXPECT_LE(later, 2.0 + kStep + 1e-4) << cycle;
        EXPECT_FALSE(g.IsActivated());
    }
    ASSERT_EQ(payouts.size(), 6u);
    for (const LargeNumber& p : payouts) {
        EXPECT_EQ(p, LargeNumber(10.0));
    }
    EXPECT_EQ(state.catwalkMoney.Value(), LargeNumber(60.0));
}

TEST_F(MiningTest, ManualCycleEndsBeforeItsPayout) {
    MinerGenerator& g = BuildOwned();
    WatchPayouts(g);
    g.Activate();
    g.Mine(1.5f);
    EXPECT_NEAR(g.GetCurrentMiningProgress(), 0.75, 1e-9);
    g.Mine(0.6f);  // 2.1 s: the cycle is over, the payout still pending
    EXPECT_TRUE(payouts.empty());
    EXPECT_TRUE(g.IsActivated());
    EXPECT_NEAR(g.GetCurrentMiningProgress(), 0.0, 1e-9);
    // This brings the total to 2.3 s, past the payout point at 2.2 s, and only now does the line
    // stop.
    g.Mine(0.2f);
    EXPECT_EQ(payouts.size(), 1u);
    EXPECT_FALSE(g.IsActivated());
}

TEST_F(MiningTest, AutomaticLineIsPaidFirstAtFractionThenEveryPeriod) {
    constexpr float kStep = 0.01f;
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    WatchPayouts(g);

    const double first = RunUntilPayout(g, payouts, kStep, 10.0);
    EXPECT_GE(first, 2.2 - 1e-4);
    EXPECT_LE(first, 2.2 + kStep + 1e-4);
    for (int cycle = 0; cycle < 5; ++cycle) {
        const double next = RunUntilPayout(g, payouts, kStep, 10.0);
        EXPECT_NEAR(next, 2.0, kStep + 1e-4) << cycle;
    }
    ASSERT_EQ(payouts.size(), 6u);
    EXPECT_EQ(payouts.back(), LargeNumber(10.0));
    EXPECT_TRUE(g.IsActivated());
}

TEST_F(MiningTest, EqualPayoutsAreEachAnnouncedAndBanked) {
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    WatchPayouts(g);
    g.Mine(2.2f);
    // The 0.2 s kept from the first payout plus 2 s reaches 2.2 s again, so each of these steps
    // pays once.
    g.Mine(2.0f);
    g.Mine(2.0f);
    EXPECT_EQ(payouts.size(), 3u);
    EXPECT_EQ(state.catwalkMoney.Value(), LargeNumber(30.0));
    // The mined amount holds the latest payout, 10, and not the running total of 30.
    EXPECT_EQ(g.GetMinedAmount().Value(), LargeNumber(10.0));
}

TEST_F(MiningTest, OfflineMiningFillsOnlyTheGivenContainer) {
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    WatchPayouts(g);
    // The amount matches the 100 s online case, but neither the payout watchers nor the line's own
    // stock see it.
    LNReactiveProperty result;
    g.MineOffline(100.0f, result);

    EXPECT_EQ(result.Value(), LargeNumber(490.0));
    EXPECT_TRUE(payouts.empty());
    EXPECT_TRUE(state.catwalkMoney.Value().IsZero());
}

TEST_F(MiningTest, LowFractionManualLineStopsAtCycleEnd) {
    Line().EarningReceiveFraction = 0.5f;
    MinerGenerator& g = BuildOwned();
    WatchPayouts(g);
    g.Activate();
    // With f = 0.5 the payout is due at 1 s, halfway through the 2 s cycle, so the line must keep
    // running after being paid.
    g.Mine(1.0f);
    EXPECT_EQ(payouts.size(), 1u);
    EXPECT_TRUE(g.IsActivated());
    // The cycle ends at 2 s. The payout was already made, so the line stops without paying a
    // second time.
    g.Mine(1.0f);
    EXPECT_FALSE(g.IsActivated());
    EXPECT_DOUBLE_EQ(g.GetEarningCapacitor(), 0.0);
    EXPECT_EQ(payouts.size(), 1u);
}

TEST_F(MiningTest, EarningFractionIsWrittenIntoTheLineRecord) {
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    g.SetNewEarningFraction(1.2f);
    EXPECT_FLOAT_EQ(settings.minerSettings.front().EarningReceiveFraction, 1.2f);
    WatchPayouts(g);
    // The payout point moves to 1.2 x 2 = 2.4 s. At 2.3 s the old fraction would already have
    // paid, so the empty list shows that the new one is in force.
    g.Mine(2.3f);
    EXPECT_TRUE(payouts.empty());
    g.Mine(0.2f);
    EXPECT_EQ(payouts.size(), 1u);
}

TEST_F(MiningTest, DisposedLineBanksNothing) {
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    g.Dispose();
    EXPECT_EQ(g.GetState(), nullptr);
    // Mining after Dispose still works out the payout of 10, but the state is detached and its
    // stock stays at zero.
    g.Mine(2.2f);
    EXPECT_EQ(g.GetMinedAmount().Value(), LargeNumber(10.0));
    EXPECT_TRUE(state.catwalkMoney.Value().IsZero());
}

TEST_F(MiningTest, ResetClearsTheLastPayout) {
    MinerGenerator& g = BuildOwned(/*automatic=*/true);
    g.Mine(2.2f);
    g.Reset();
    EXPECT_TRUE(g.GetMinedAmount().Value().IsZero());
    // Reset forgets the last payout but leaves money that was already banked.
    EXPECT_EQ(state.catwalkMoney.Value(), LargeNumber(10.0));
}

}  // namespace
}  // namespace rf::test
