/*
 * Checks the carrier outside its delivery cycle: attributes computed from level and settings, the
 * choice of starting state, and the rules for changing state and disposing. The record is read
 * while a carrier is created, so tests write level, distance, flags and delay into the game state
 * before MakeLift or MakeMan. Capacity is zero until Construct has handed over the player data,
 * which is why a lift that sets off at once heads home first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "transport/MovingPorterFsmState.h"
#include "transport/TransportFixture.h"

namespace rf::test {
namespace {

using PorterStateMachineTest = TransportFixture;

// Expected values under SmallSettings. For the lift at level 10, eight doublings of 100 give 25600
// at level 9, and times 3 is 76800; the price is 10 x 2^9 = 5120. The man's speed has no column
// because it is 0.5 at each level tested.
struct LevelCase {
    int level;
    double liftCapacity;
    float liftSpeed;
    double liftPrice;
    double manCapacity;
    double manPrice;
};

class PorterLevelTest : public TransportFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PorterLevelTest, AttributesFollowTheLevel) {
    const LevelCase& c = GetParam();
    Game().porterState->porterLevel = c.level;
    FirstManRecord().porterLevel = c.level;
    auto lift = MakeLift();
    auto man = MakeMan();

    EXPECT_EQ(lift->Capacity().Value(), LargeNumber(c.liftCapacity));
    // Loading speed is a quarter of the capacity per second, so a full load takes 4 s at each of
    // these levels.
    EXPECT_FLOAT_EQ(lift->LoadingSpeed(), static_cast<float>(c.liftCapacity / 4.0));
    EXPECT_FLOAT_EQ(lift->MovementSpeed(), c.liftSpeed);
    EXPECT_NEAR(lift->GetUpgradeCostPrice({}).Standard(), c.liftPrice, c.liftPrice * 1e-12);

    EXPECT_EQ(man->Capacity().Value(), LargeNumber(c.manCapacity));
    EXPECT_FLOAT_EQ(man->MovementSpeed(), 0.5f);
    EXPECT_NEAR(man->GetUpgradeCostPrice({}).Standard(), c.manPrice, c.manPrice * 1e-12);
}

// Lift: 100 doubling to level 9, x3 at 10, and past the table the last
// row's x3; speed 1 + 0.5 per level, at most 2; price 10 x 2^(L-1).
// Delivery man: 50 doubling; price 5 x 3^(L-1).
INSTANTIATE_TEST_SUITE_P(Levels, PorterLevelTest,
                         ::testing::Values(LevelCase{1, 100, 1.0f, 10, 50, 5}, LevelCase{2, 200, 1.5f, 20, 100, 15},
                                           LevelCase{3, 400, 2.0f, 40, 200, 45}, LevelCase{4, 800, 2.0f, 80, 400, 135},
                                           LevelCase{10, 76800, 2.0f, 5120, 25600, 98415},
                                           LevelCase{11, 230400, 2.0f, 10240, 51200, 295245}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

TEST_F(PorterStateMachineTest, ShippedMilestoneTableMultipliesBySingleFloatGrowths) {
    // Eight growth steps lead from level 1 to 9 and a ninth to 10. The expected factors are floats
    // widened to double, because 1.33f and the double 1.33 are different numbers and would give
    // different products.
    const auto table = SettingsUtils::CreatePorterCapacityMilestones();
    const LargeNumber base(100.0);
    // Levels 2-9 grow by 1.33, level 10 by 2.66, 11 by 1.33 again.
    const double expected10 = 100.0 * std::pow(static_cast<double>(1.33f), 8) * static_cast<double>(2.66f);
    EXPECT_EQ(Porter::CalculateCapacityHelper(1, table, base), base);
    EXPECT_EQ(Porter::CalculateCapacityHelper(10, table, base), LargeNumber(expected10));
    EXPECT_EQ(Porter::CalculateCapacityHelper(11, table, base), LargeNumber(expected10 * static_cast<double>(1.33f)));
}

TEST_F(PorterStateMachineTest, IncrementLevelRecomputesAndAsksForASave) {
    auto lift = MakeLift();
    // Creation may already have asked for saves, so the increase is counted from here.
    const int before = saves.requests;
    lift->IncrementLevel();
    EXPECT_EQ(lift->State().porterLevel, 2);
    EXPECT_EQ(lift->Capacity().Value(), LargeNumber(200.0));
    EXPECT_FLOAT_EQ(lift->MovementSpeed(), 1.5f);
    EXPECT_EQ(saves.requests, before + 1);
}

TEST_F(PorterStateMachineTest, AttributesWaitForThePlayerData) {
    std::vector<MoneySource*> sources{&Warehouse()};
    // Built directly instead of through the factory, to look at the carrier between its
    // constructor and Construct.
    Porter lift(sources, Warehouse(), *Game().porterState, scheduler);
    EXPECT_TRUE(lift.Capacity().Value().IsZero());
    lift.Construct(saves, *playerData);
    EXPECT_EQ(lift.Capacity().Value(), LargeNumber(100.0));
}

struct StartCase {
    const char* name;
    float progressDistance;
    bool automatic;
    float startTimeDelay;
    const char* event;
    StateNames state;
    bool headsHome;
};

class PorterStartTest : public TransportFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PorterStartTest, StartStateFollowsTheRecord) {
    const StartCase& c = GetParam();
    PorterState& record = *Game().porterState;
    record.progressDistance.SetValue(c.progressDistance);
    record.is_auto = c.automatic;
    record.startTimeDelay = c.startTimeDelay;

    auto lift = MakeLift();
    if (c.startTimeDelay != 0.0f) {
        // No state until the delay has passed.
        EXPECT_FALSE(lift->HasState());
        EXPECT_TRUE(analytics.events.empty());
        // 0.9 of the delay stops short of the timer; a further 0.2 brings the total to 1.1 and
        // past it. No update runs, so the timer alone puts the carrier into its state.
        scheduler.Advance(c.startTimeDelay * 0.9);
        EXPECT_FALSE(lift->HasState());
        scheduler.Advance(c.startTimeDelay * 0.2);
    }

    ASSERT_TRUE(lift->HasState());
    EXPECT_EQ(lift->GetStateName(), c.state);
    EXPECT_EQ(analytics.events, std::vector<std::string>{c.event});
    // Setting off at once, its capacity is still 0 and it heads home first;
    // after a delay it has its attributes and goes for stop 1.
    EXPECT_EQ(lift->IsGoHome(), c.headsHome);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PorterStartTest,
    ::testing::Values(
        StartCase{"AtHome", 0.0f, false, 0.0f, "start_porter_in_idle_state", StateNames::Idle, false},
        StartCase{"Automatic", 0.0f, true, 0.0f, "start_porter_in_movement_state", StateNames::Moving, true},
        StartCase{"OnTheWay", 2.5f, false, 0.0f, "start_porter_in_movement_state", StateNames::Moving, true},
        StartCase{"AutomaticDelayed", 0.0f, true, 1.0f, "start_porter_in_delay_movement_state", StateNames::Moving,
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

// The lift is already Idle when the log is attached. A property that drops equal values would log
// nothing here; two entries show that entering the same state again is announced.
TEST_F(PorterStateMachineTest, CurrentStateNameNotifiesAlsoForTheSameState) {
    auto lift = MakeLift();
    StateLog log;
    log.Watch(*lift, scheduler);
    lift->ChangeState(StateNames::Idle);
    lift->ChangeState(StateNames::Idle);
    EXPECT_EQ(log.Names(), (std::vector{StateNames::Idle, StateNames::Idle}));
}

TEST_F(PorterStateMachineTest, ObserversSeeAConfiguredState) {
    OpenLine(0, 10.0);
    auto lift = MakeLift();
    // The start values keep the failures apart: -2 at the end means that no change was announced,
    // -1 that it was announced before the target stop. A result of 1 shows that Moving picks its
    // target before observers of the state name run.
    int stopSeen = -1;
    Subscription s = lift->StartMovingToTargetPoint().Subscribe([&](const int& stop) { stopSeen = stop; });
    int stopAtChange = -2;
    Subscription c = lift->CurrentStateName().SubscribeChanges([&](const StateNames&) { stopAtChange = stopSeen; });
    lift->ChangeState(StateNames::Moving);
    EXPECT_EQ(stopAtChange, 1);
}

TEST_F(PorterStateMachineTest, UnknownStateIsAnOutOfRangeErrorNamingTheParameter) {
    auto lift = MakeLift();
    try {
        lift->ChangeState(static_cast<StateNames>(4));
        // FAIL returns from the test function and throws nothing, so the handler below cannot
        // swallow it.
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("stateName"), std::string::npos) << e.what();
    }
    EXPECT_THROW(lift->ChangeState(static_cast<StateNames>(-1)), std::out_of_range);
    // A rejected change leaves the current state in place.
    EXPECT_EQ(lift->GetStateName(), StateNames::Idle);
}

TEST_F(PorterStateMachineTest, CarrierNeedsASource) {
    EXPECT_THROW(Porter({}, Warehouse(), *Game().porterState, scheduler), std::out_of_range);
}

TEST_F(PorterStateMachineTest, DisposeEndsTimersAndUpdates) {
    OpenLine(0, 10.0);
    Game().porterState->is_auto = true;
    // The delay leaves a timer pending when Dispose is called. Advancing by 2 s goes past it, so a
    // timer that survived would give the lift a state.
    Game().porterState->startTimeDelay = 1.0f;
    auto lift = MakeLift();
    lift->Dispose();
    scheduler.Advance(2.0);
    EXPECT_FALSE(lift->HasState());
    lift->Update(1.0f);
    EXPECT_EQ(Line(0).Money(), LargeNumber(10.0));
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

}  // namespace
}  // namespace rf::test
