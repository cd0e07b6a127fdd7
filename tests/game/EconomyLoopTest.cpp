#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace rf::testing {
namespace {

// The road of one tap: line, lift, warehouse, delivery man, cash.
class EconomyLoopTest : public GameFixture {
protected:
    // Line 0 bought, tapped once and paid out; returns the payout.
    LargeNumber OneLineCycle() {
        StartWithFirstLine();
        EXPECT_TRUE(game->TapLine(0));
        EXPECT_TRUE(RunUntil([&] { return !LineState(0).Money().IsZero(); }, 10.0));
        return LineState(0).Money();
    }

    // The payout carried up into the warehouse by one lift trip.
    LargeNumber OneLiftTrip() {
        const LargeNumber payout = OneLineCycle();
        EXPECT_TRUE(game->TapLift());
        EXPECT_TRUE(RunUntil([&] { return !State().DeliveryState->Money().IsZero(); }, 20.0));
        return payout;
    }
};

TEST_F(EconomyLoopTest, TapOnIdleLineRunsOneCycleIntoTheLineStock) {
    StartWithFirstLine();
    MinerGenerator& line = Line(0);
    const LargeNumber profit = line.GetProfitPerPeriod().Value();
    const double period = line.GetCurrentPeriod().Value();
    ASSERT_GT(period, 0.0);
    ASSERT_FALSE(line.IsActivated());

    ASSERT_TRUE(game->TapLine(0));
    EXPECT_FALSE(game->TapLine(0)) << "a second tap during the cycle starts nothing";

    // The payout lands at 1.1 periods, not before.
    game->RunFor(period);
    EXPECT_TRUE(LineState(0).Money().IsZero());
    ASSERT_TRUE(RunUntil([&] { return !LineState(0).Money().IsZero(); }, period));
    EXPECT_NEAR(game->GameTime(), 1.1 * period, 2.0 / 60);
    EXPECT_EQ(LineState(0).Money(), profit);
    EXPECT_FALSE(line.IsActivated()) << "a manual line stops after its cycle";

    // One cycle only: nothing more without another tap, and the tap is
    // armed again.
    game->RunFor(3 * period);
    EXPECT_EQ(LineState(0).Money(), profit);
    EXPECT_TRUE(game->TapLine(0));
}

TEST_F(EconomyLoopTest, TapOnLockedLineStartsNothing) {
    Start();
    ASSERT_FALSE(Line(0).IsOwned().Value());
    EXPECT_FALSE(game->TapLine(0));
    game->RunFor(5.0);
    EXPECT_TRUE(LineState(0).Money().IsZero());
}

TEST_F(EconomyLoopTest, TapOnLiftCarriesTheLineStockToTheWarehouse) {
    const LargeNumber payout = OneLineCycle();
    ASSERT_EQ(Lift().GetStateName(), StateNames::Idle);
    ASSERT_TRUE(game->TapLift());
    ASSERT_TRUE(RunUntil([&] { return !State().DeliveryState->Money().IsZero(); }, 20.0));

    EXPECT_EQ(State().DeliveryState->Money(), payout);
    EXPECT_TRUE(LineState(0).Money().IsZero());
    EXPECT_TRUE(Lift().State().Money().IsZero());
    // Without a manager the lift rests at home afterwards.
    EXPECT_EQ(Lift().GetStateName(), StateNames::Idle);
    EXPECT_FLOAT_EQ(Lift().State().progressDistance.Value(), 0.0f);
}

TEST_F(EconomyLoopTest, DeliveryManBringsTheWarehouseStockToTheCash) {
    const LargeNumber payout = OneLiftTrip();
    const LargeNumber cashBefore = Cash();
    ASSERT_EQ(game->TapDeliveryMen(), 1);
    ASSERT_TRUE(RunUntil([&] { return Cash() != cashBefore; }, 20.0));

    EXPECT_EQ(Cash(), cashBefore + payout);
    EXPECT_TRUE(State().DeliveryState->Money().IsZero());
    // He walks back and rests on the warehouse again.
    ASSERT_TRUE(RunUntil([&] { return DeliveryMan().GetStateName() == StateNames::Idle; }, 10.0));
    EXPECT_FLOAT_EQ(DeliveryMan().State().progressDistance.Value(), 1.0f);
}

TEST_F(EconomyLoopTest, DeliveryManViewPutsHisCarrierAtRestOnTheWarehouse) {
    // Saved halfway along his walk: the spawned view puts him back.
    auto saved = std::make_unique<GameState>();
    SaveManager::CompleteState(*saved);
    (*saved->deliveryManStates)[0]->progressDistance.SetValue(0.3f);
    saved->file_updated_time = static_cast<int32_t>(kGameStart);
    WriteSave(*saved);

    Start();
    EXPECT_TRUE(DeliveryMan().isIdleOnWarehouse);
    EXPECT_FLOAT_EQ(DeliveryMan().State().progressDistance.Value(), 1.0f);
    EXPECT_EQ(DeliveryMan().GetStateName(), StateNames::Idle);
    EXPECT_FALSE(Lift().isIdleOnWarehouse);
}

}  // namespace
}  // namespace rf::testing
