#include <gtest/gtest.h>

#include "control/CarrierLimits.h"
#include "game/GameFixture.h"

namespace rf::testing {
namespace {

class CarrierLimitsTest : public GameFixture {
protected:
    // Line 0 bought with `workers` workers and every manager hired.
    void StartManaged(int workers) {
        StartWithFirstLine();
        State().playerMoney.SetValue(LargeNumber(1e6));
        ASSERT_EQ(game->Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
        ASSERT_EQ(game->Shop().HireLiftManager(), PurchaseResult::Bought);
        ASSERT_EQ(game->Shop().HireWarehouseManager(), PurchaseResult::Bought);
        Line(0).IncrementMinerCount(workers - 1);
        State().playerMoney.SetValue(LargeNumber{});
    }
    CarrierLimits Limits() { return CarrierLimits::Of(game->Lines(), game->Delivery()); }
    double Income() { return game->Lines().IdleApsSum().Value().TryParseToDouble(); }
};

TEST_F(CarrierLimitsTest, NothingIsHeldBackWhileTheCarriersKeepUp) {
    StartManaged(1);
    const CarrierLimits limits = Limits();
    EXPECT_FALSE(limits.lift.Limits());
    EXPECT_FALSE(limits.warehouse.Limits());
    // A level-1 lift: a full load of 150 per 4 s loading, 4 s unloading and a
    // ride of one stop down and back at 0.5 stops a second.
    EXPECT_NEAR(limits.lift.carriedPerSecond.TryParseToDouble(), 150.0 / 12.0, 1e-6);
    EXPECT_GT(limits.warehouse.carriedPerSecond, LargeNumber{});
}

// A line that makes far more than a level-1 lift can carry: the lift holds
// back the difference, and the cash that really comes in is what it says the
// lift carries.
TEST_F(CarrierLimitsTest, TheLiftHoldsBackWhatItCannotCarryAndTheCashAgrees) {
    StartManaged(40);
    const CarrierLimits limits = Limits();
    ASSERT_TRUE(limits.lift.Limits());
    EXPECT_FALSE(limits.warehouse.Limits()) << "the warehouse gets only what the lift brings";
    const double carried = limits.lift.carriedPerSecond.TryParseToDouble();
    EXPECT_NEAR(limits.lift.heldBackPerSecond.TryParseToDouble(), Income() - carried, 1e-6 * Income());

    game->RunFor(60.0);  // into the steady cycle
    const double before = Cash().TryParseToDouble();
    game->RunFor(600.0);
    const double earned = (Cash().TryParseToDouble() - before) / 600.0;
    EXPECT_NEAR(earned, carried, 0.1 * carried);
    EXPECT_LT(earned, 0.5 * Income());
}

TEST_F(CarrierLimitsTest, AFastLiftLeavesTheWarehouseAsTheLimit) {
    StartManaged(40);
    for (int i = 0; i < 40; ++i) Lift().IncrementLevel();
    const CarrierLimits limits = Limits();
    EXPECT_FALSE(limits.lift.Limits());
    ASSERT_TRUE(limits.warehouse.Limits());
    const double men = limits.warehouse.carriedPerSecond.TryParseToDouble();
    EXPECT_NEAR(limits.warehouse.heldBackPerSecond.TryParseToDouble(), Income() - men, 1e-6 * Income());

    game->RunFor(60.0);
    const double before = Cash().TryParseToDouble();
    game->RunFor(600.0);
    EXPECT_NEAR((Cash().TryParseToDouble() - before) / 600.0, men, 0.1 * men);
}

// In the tutorial the player keeps the lines going by tapping: a manual line
// counts at its working rate, so a warehouse that cannot keep up with it is
// the limit there too. Once the tutorial is over only managed income counts.
TEST_F(CarrierLimitsTest, InTheTutorialAManualLineCountsAtItsWorkingRate) {
    for (const bool tutorialFinished : {false, true}) {
        SCOPED_TRACE(tutorialFinished ? "tutorial finished" : "tutorial running");
        GameSessionOptions options = Options();
        options.tutorialFinished = tutorialFinished;
        game.reset();
        Start(options);
        game->Frame();
        State().playerMoney.SetValue(LargeNumber(1e6));
        ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
        Line(0).IncrementMinerCount(39);
        for (int i = 0; i < 40; ++i) Lift().IncrementLevel();
        game->Frame();
        const CarrierLimits& limits = game->Limits();
        EXPECT_FALSE(limits.lift.Limits());
        if (tutorialFinished) {
            EXPECT_FALSE(limits.warehouse.Limits()) << "no managed income, nothing held back";
            continue;
        }
        ASSERT_TRUE(limits.warehouse.Limits());
        const double men = limits.warehouse.carriedPerSecond.TryParseToDouble();
        const double working = Line(0).GetAps().TryParseToDouble();
        EXPECT_NEAR(limits.warehouse.heldBackPerSecond.TryParseToDouble(), working - men, 1e-6 * working);
    }
}

}  // namespace
}  // namespace rf::testing
