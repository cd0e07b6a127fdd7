#include <gtest/gtest.h>

#include "control/extras/CashRate.h"
#include "control/extras/HudIncome.h"
#include "state/GameState.h"

namespace rf {
namespace {

class CashRateTest : public ::testing::Test {
protected:
    void SetUp() override { rate.Watch(&state); }

    // `seconds` of play with `perSecond` delivered once a second.
    void Earn(int seconds, double perSecond) {
        for (int s = 0; s < seconds; ++s) {
            // The money comes before the update, so it belongs to the second being measured. With
            // no income the time still passes.
            if (perSecond > 0) state.IncrementMoney(LargeNumber(perSecond));
            rate.Update(1.0);
        }
    }

    GameState state;
    CashRate rate;
};

TEST_F(CashRateTest, NoIncomeGivesNoTimeAndAnAffordablePriceIsNow) {
    Earn(30, 0.0);
    EXPECT_TRUE(rate.PerSecond().IsZero());
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(100.0)), -1) << "the cash is not growing";
    // An affordable price gives 0 even without a rate, so that check must come before the one for
    // income. Cash equal to the price is enough.
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(0.0)), 0);
    state.playerMoney.SetValue(LargeNumber(500.0));
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(500.0)), 0);
}

TEST_F(CashRateTest, GrowingIncomeGivesTheTimeToThePrice) {
    Earn(20, 10.0);  // 200 in the cash
    EXPECT_NEAR(rate.PerSecond().TryParseToDouble(), 10.0, 1e-9);
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(1500.0)), 130);  // 1300 short at 10 a second
    // 0.5 short at 10 a second is 0.05 seconds, rounded up to 1 so that it does not read as
    // affordable.
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(200.5)), 1) << "a part second rounds up";
    // Far out of reach saturates instead of overflowing.
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(1.0, 40)), INT32_MAX);
}

TEST_F(CashRateTest, PurchasesDoNotCountAndTheRateFollowsTheLastMinute) {
    Earn(60, 10.0);
    // Spending half of the 600 earned leaves the rate at 10, as only rises count.
    state.DecrementAmount(LargeNumber(300.0));
    EXPECT_NEAR(rate.PerSecond().TryParseToDouble(), 10.0, 1e-9);
    Earn(60, 2.0);  // the first minute has left the window
    EXPECT_NEAR(rate.PerSecond().TryParseToDouble(), 2.0, 1e-9);
    Earn(60, 0.0);
    EXPECT_EQ(rate.SecondsUntil(LargeNumber(1.0, 5)), -1) << "the cash stopped growing";
}

TEST_F(CashRateTest, TooShortAMeasurementAndLumpsForTimeAwayAreLeftOut) {
    Earn(2, 10.0);
    EXPECT_TRUE(rate.PerSecond().IsZero()) << "two seconds tell no rate";
    Earn(18, 10.0);
    state.IncrementMoney(LargeNumber(1.0, 3));  // a billion settled for time away
    // Without this the rate would be about a billion over 20 seconds, some 50 million a second.
    rate.Discount(LargeNumber(1.0, 3));
    EXPECT_NEAR(rate.PerSecond().TryParseToDouble(), 10.0, 1e-6);
}

TEST_F(CashRateTest, ReportsEveryRiseOfTheCash) {
    LargeNumber earned;
    // The callback writes to a local of this test, so no update may follow once the test body
    // ends.
    rate.SetOnEarned([&](const LargeNumber& amount) { earned = earned + amount; });
    Earn(3, 7.0);
    state.DecrementAmount(LargeNumber(5.0));
    Earn(1, 7.0);
    // Four seconds at 7 make 28; the 5 spent are not taken off.
    EXPECT_EQ(earned, LargeNumber(28.0));
}

// A rate is a whole minute's only once a minute has been measured: a lump in
// the first seconds reads as a burst until then.
TEST_F(CashRateTest, OnlyAWholeMinuteIsAMinutesRate) {
    state.IncrementMoney(LargeNumber(6000.0));
    Earn(10, 1.0);
    EXPECT_FALSE(rate.IsFullWindow());
    EXPECT_GT(rate.PerSecond(), LargeNumber(500.0));
    Earn(49, 1.0);
    EXPECT_FALSE(rate.IsFullWindow());
    Earn(1, 1.0);
    EXPECT_TRUE(rate.IsFullWindow());
    EXPECT_LT(rate.PerSecond(), LargeNumber(110.0));
}

// The HUD's income: the earned rate, refreshed once a second, until a line is
// managed; then the managed income at once, and the rate again without one.
TEST_F(CashRateTest, TheHudIncomeIsTheRateUntilThereIsAManagedIncome) {
    LNReactiveProperty managed;
    HudIncome income(managed, rate);
    const auto play = [&](int seconds, double perSecond) {
        for (int s = 0; s < seconds; ++s) {
            if (perSecond > 0) state.IncrementMoney(LargeNumber(perSecond));
            rate.Update(1.0);
            income.Update(1.0);
        }
    };
    play(20, 4.0);
    EXPECT_TRUE(income.IsMeasured().Value());
    EXPECT_NEAR(income.Amount().Value().TryParseToDouble(), 4.0, 1e-9);
    // Within a second the figure holds still.
    state.IncrementMoney(LargeNumber(400.0));
    rate.Update(0.5);
    income.Update(0.5);
    EXPECT_NEAR(income.Amount().Value().TryParseToDouble(), 4.0, 1e-9);

    managed.SetValue(LargeNumber(250.0));
    income.Update(0.01);
    EXPECT_FALSE(income.IsMeasured().Value());
    EXPECT_EQ(income.Amount().Value(), LargeNumber(250.0));
    play(5, 1000.0);
    EXPECT_EQ(income.Amount().Value(), LargeNumber(250.0)) << "the managed income wins";

    managed.SetValue(LargeNumber{});
    income.Update(0.01);
    EXPECT_TRUE(income.IsMeasured().Value());
    EXPECT_GT(income.Amount().Value(), LargeNumber(4.0));
}

}  // namespace
}  // namespace rf
