/*
 * Drives one carrier at a time through live delivery cycles and checks the order, length and money
 * of their phases. A lift takes money from the lines to the warehouse; a delivery man takes it
 * from the warehouse to the game's cash. Tests prepare the fixture's game state, start a cycle
 * with TryToActivate or the automatic flag, and step frames until a condition holds. A StateLog
 * has to be attached before the activation, or the first change is missing from it.
 */
#include <gtest/gtest.h>

#include "transport/DownloadingPorterFsmState.h"
#include "transport/MovingPorterFsmState.h"
#include "transport/TransportFixture.h"
#include "transport/UploadingPorterFsmState.h"

namespace rf::test {
namespace {

using PorterCycleTest = TransportFixture;

// Equals the default step of Run and RunUntil. States change on frame boundaries, so a measured
// phase may differ from its computed length by up to this much.
constexpr double kFrame = 0.05;

// The logged order is Moving, Downloading, Moving: the lift still rides down and enters the
// loading state, but with no stock the loading time is 0 and ends at the next update.
TEST_F(PorterCycleTest, LiftAtEmptyFirstLineLoadsForNoTimeAndHeadsHome) {
    OpenLine(0, 0.0);
    auto lift = MakeLift();
    StateLog log;
    log.Watch(*lift, scheduler);
    double downloadTime = -1.0;
    // Reads the loading time inside the notification, when the state has just been entered. The
    // start value -1 tells a probe that never fired from a real result of 0.
    Subscription probe = lift->CurrentStateName().SubscribeChanges([&](const StateNames& n) {
        if (n == StateNames::Downloading) downloadTime = lift->DownloadingState().TimeToDownload();
    });

    lift->TryToActivate(nullptr);
    ASSERT_TRUE(
        RunUntil(*lift, [&] { return log.Count(StateNames::Downloading) == 1 && log.Count(StateNames::Moving) == 2; }));

    EXPECT_EQ(downloadTime, 0.0);
    // Downloading lasted exactly one frame.
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_NEAR(log.entries[2].second - log.entries[1].second, kFrame, 1e-9);
    EXPECT_TRUE(lift->IsGoHome());
    EXPECT_TRUE(lift->State().Money().IsZero());
}

// Unlike the lift, the delivery man spends a full second on loading even with nothing to take. He
// already stands at the warehouse, so Downloading is logged first, without a walk before it.
TEST_F(PorterCycleTest, DeliveryManAtEmptyWarehouseStillWaitsOneSecond) {
    auto man = MakeMan();
    StateLog log;
    log.Watch(*man, scheduler);

    man->TryToActivate(nullptr);
    ASSERT_TRUE(RunUntil(*man, [&] { return log.Count(StateNames::Moving) == 1; }));

    ASSERT_EQ(log.Names(), (std::vector{StateNames::Downloading, StateNames::Moving}));
    EXPECT_NEAR(log.entries[1].second - log.entries[0].second, 1.0, 1e-6);
    EXPECT_TRUE(man->IsGoHome());
}

TEST_F(PorterCycleTest, DeliveryManCycleTimings) {
    Warehouse().IncrementMoney(LargeNumber(1000.0));
    const LargeNumber cashBefore = Game().Money();
    auto man = MakeMan();
    StateLog log;
    log.Watch(*man, scheduler);

    man->TryToActivate(nullptr);
    ASSERT_TRUE(RunUntil(*man, [&] { return log.Count(StateNames::Idle) == 1; }));

    ASSERT_EQ(log.Names(), (std::vector{StateNames::Downloading, StateNames::Moving, StateNames::Uploading,
                                        StateNames::Moving, StateNames::Idle}));
    // Load 1 s, walk home 2 s at 0.5 stops/s, unload 0.1 s, walk back 2 s;
    // each phase ends on a frame boundary.
    const double durations[] = {1.0, 2.0, 0.1, 2.0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(log.entries[i + 1].second - log.entries[i].second, durations[i], kFrame + 1e-6) << i;
    }
    EXPECT_EQ(Game().Money(), cashBefore + LargeNumber(50.0));
    EXPECT_EQ(Warehouse().Money(), LargeNumber(950.0));
    // The cycle ends where it began, at the warehouse, which is distance 1 on the man's route;
    // home is 0. One stop at 0.5 stops/s gives the 2 s walks.
    EXPECT_EQ(man->State().progressDistance.Value(), 1.0f);
}

// taken is min(stock, 100 - carried) and left is stock - taken. With 300 in the line and 30 on
// board, 100 - 30 = 70 is taken, 230 stays, and loading lasts 70 / 25 = 2.8 s.
struct TakeCase {
    const char* name;
    double stock;
    double carried;
    double taken;
    double left;
};

class LiftTakesTest : public TransportFixture, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(LiftTakesTest, TakesAtMostTheRemainingCapacity) {
    const TakeCase& c = GetParam();
    OpenLine(0, c.stock);
    auto lift = MakeLift();
    lift->State().porterMoney.SetValue(LargeNumber(c.carried));
    StateLog log;
    log.Watch(*lift, scheduler);

    lift->TryToActivate(nullptr);
    ASSERT_TRUE(
        RunUntil(*lift, [&] { return log.Count(StateNames::Downloading) == 1 && log.Count(StateNames::Moving) == 2; }));

    EXPECT_EQ(lift->State().Money(), LargeNumber(c.carried + c.taken));
    EXPECT_EQ(Line(0).Money(), LargeNumber(c.left));
    // The lift loads at a quarter of its capacity per second.
    EXPECT_NEAR(log.entries[2].second - log.entries[1].second, c.taken / 25.0, kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Stock, LiftTakesTest,
                         ::testing::Values(TakeCase{"MoreThanCapacity", 300, 0, 100, 200},
                                           TakeCase{"MoreThanWhatIsLeft", 300, 30, 70, 230},
                                           TakeCase{"ExactlyCapacity", 100, 0, 100, 0},
                                           TakeCase{"LessThanCapacity", 40, 0, 40, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Whether the load is limited is settled on entering Downloading: 40 is below the capacity of 100,
// so toFool is false. The transfer happens when loading ends and takes what the line holds by
// then, 40 + 460 = 500, five times the capacity.
TEST_F(PorterCycleTest, LiftDecidesAtTheStartOfLoadingAndThenTakesTheWholeLine) {
    OpenLine(0, 40.0);
    auto lift = MakeLift();
    lift->TryToActivate(nullptr);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Downloading; }));
    EXPECT_FALSE(lift->DownloadingState().toFool);
    EXPECT_NEAR(lift->DownloadingState().TimeToDownload(), 40.0 / 25.0, 1e-6);

    // The line pays out while the lift is still loading.
    Line(0).IncrementMoney(LargeNumber(460.0));
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Moving; }));

    EXPECT_EQ(lift->State().Money(), LargeNumber(500.0));
    EXPECT_TRUE(Line(0).Money().IsZero());
    EXPECT_TRUE(lift->IsGoHome());
}

// Stops count from 1 while lines count from 0, so stop 1 is Line(0), stop 2 is Line(1) and stop 0
// is home. Money in the second line must not draw the lift there while is_active is false.
TEST_F(PorterCycleTest, LiftWithOnlyTheFirstLineReturnsAfterIt) {
    OpenLine(0, 50.0);
    Line(1).catwalkMoney.SetValue(LargeNumber(30.0));  // not bought
    auto lift = MakeLift();
    std::vector<int> stops;
    Subscription s = lift->StartMovingToTargetPoint().Subscribe([&](const int& stop) { stops.push_back(stop); });

    lift->TryToActivate(nullptr);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Uploading; }));

    EXPECT_EQ(stops, (std::vector{1, 0}));
    // Not full, but nothing further to collect.
    EXPECT_EQ(lift->State().Money(), LargeNumber(50.0));
    EXPECT_EQ(Line(1).Money(), LargeNumber(30.0));
}

TEST_F(PorterCycleTest, LiftGoesOnToALineBoughtWhileItLoads) {
    OpenLine(0, 50.0);
    Line(1).catwalkMoney.SetValue(LargeNumber(30.0));
    auto lift = MakeLift();
    std::vector<int> stops;
    Subscription s = lift->StartMovingToTargetPoint().Subscribe([&](const int& stop) { stops.push_back(stop); });

    lift->TryToActivate(nullptr);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Downloading; }));
    Line(1).is_active = true;
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Uploading; }));

    // Stop 2 is its last reachable stop; not full (80 of 100), it goes home.
    EXPECT_EQ(stops, (std::vector{1, 2, 0}));
    EXPECT_EQ(lift->State().Money(), LargeNumber(80.0));
    EXPECT_TRUE(Line(0).Money().IsZero());
    EXPECT_TRUE(Line(1).Money().IsZero());
}

TEST_F(PorterCycleTest, LiftCycleEndsAtRestAndStartsFromTheFirstLineAgain) {
    OpenLine(0, 50.0);
    auto lift = MakeLift();
    lift->TryToActivate(nullptr);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Uploading; }));
    // Unloading takes load / loading speed: 50 / 25.
    EXPECT_NEAR(lift->UploadingState().TimeToUpload(), 2.0, 1e-6);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Idle; }));

    EXPECT_EQ(Warehouse().Money(), LargeNumber(50.0));
    EXPECT_TRUE(lift->State().Money().IsZero());
    EXPECT_EQ(lift->TargetSourceNumber(), 1);
    EXPECT_EQ(lift->State().progressDistance.Value(), 0.0f);
    EXPECT_GT(saves.requests, 0);
}

TEST_F(PorterCycleTest, TapWhileBusyOnlyReplacesTheCallbackWhichRunsOnceAfterTheNextUnloading) {
    OpenLine(0, 50.0);
    auto lift = MakeLift();
    StateLog log;
    log.Watch(*lift, scheduler);
    int first = 0;
    int second = 0;
    StateNames stateInCallback = StateNames::Moving;

    lift->TryToActivate([&] { ++first; });
    // Half a second at 1 stop/s leaves the lift midway to stop 1, so the second tap finds it busy.
    Run(*lift, 0.5);
    ASSERT_EQ(lift->GetStateName(), StateNames::Moving);
    const std::size_t changes = log.entries.size();
    lift->TryToActivate([&] {
        ++second;
        stateInCallback = lift->GetStateName();
    });
    Run(*lift, 0.1);
    EXPECT_EQ(log.entries.size(), changes);  // the busy lift did not restart

    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Idle; }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Called after the change that ended the cycle.
    EXPECT_EQ(stateInCallback, StateNames::Idle);

    // A later cycle without a callback does not call it again.
    Line(0).IncrementMoney(LargeNumber(50.0));
    lift->TryToActivate(nullptr);
    // RunUntil tests its condition before the first frame. Two frames up front keep the Idle left
    // by the previous cycle from ending the wait at once.
    Run(*lift, 0.1);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Idle; }));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.Count(StateNames::Uploading), 2);
}

TEST_F(PorterCycleTest, CallbackMayAskForTheNextCycle) {
    OpenLine(0, 50.0);
    auto lift = MakeLift();
    int cycles = 0;
    // A std::function, because a lambda held by auto could not name itself. The callback
    // registered from inside the running one has to survive that call, or cycles would stay at 1.
    std::function<void()> again = [&] {
        if (++cycles < 2) lift->TryToActivate(again);
    };
    lift->TryToActivate(again);
    Run(*lift, 0.1);
    ASSERT_TRUE(RunUntil(*lift, [&] { return cycles == 1; }));
    // The second cycle is already under way and the first one emptied the line. The refill comes
    // in time because the ride to stop 1 takes a second.
    Line(0).IncrementMoney(LargeNumber(50.0));
    ASSERT_TRUE(RunUntil(*lift, [&] { return cycles == 2; }));
    EXPECT_EQ(Warehouse().Money(), LargeNumber(100.0));
}

// Stock in the second line does not wake a resting automatic lift; stock in the first line does.
// Once moving it collects from both, 10 + 70 = 80, which fits the capacity of 100.
TEST_F(PorterCycleTest, AutomatedLiftWaitsAtHomeForStockOnTheFirstLine) {
    OpenLine(0, 0.0);
    OpenLine(1, 0.0);
    Game().porterState->is_auto = true;
    auto lift = MakeLift();
    // An automatic lift starts moving at once: home first, where it unloads
    // nothing, and with no stock anywhere it rests.
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Idle; }));

    Line(1).IncrementMoney(LargeNumber(70.0));
    Run(*lift, 2.0);
    EXPECT_EQ(lift->GetStateName(), StateNames::Idle);

    Line(0).IncrementMoney(LargeNumber(10.0));
    Run(*lift, 0.1);
    EXPECT_EQ(lift->GetStateName(), StateNames::Moving);
    ASSERT_TRUE(RunUntil(*lift, [&] { return lift->GetStateName() == StateNames::Uploading; }));
    EXPECT_EQ(lift->State().Money(), LargeNumber(80.0));
}

}  // namespace
}  // namespace rf::test
