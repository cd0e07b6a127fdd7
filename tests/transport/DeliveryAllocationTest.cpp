/*
 * Checks that a running delivery system makes no heap allocations over 60 simulated seconds at 60
 * frames per second. A warm-up of 30 seconds comes first, so that what the carriers allocate once
 * falls outside the counted window.
 */
#include <gtest/gtest.h>

#include "transport/DeliverySystem.h"
#include "transport/TransportFixture.h"
#define RF_ALLOCATION_COUNTER_OWNER
#include "common/AllocationCounter.h"

using rf::test::gAllocations;
using rf::test::gCounting;

namespace rf::test {
namespace {

using DeliveryAllocationTest = TransportFixture;

TEST_F(DeliveryAllocationTest, RunningCarriersAllocateNothing) {
    OpenLine(0, 1e9);
    OpenLine(1, 1e9);
    Warehouse().IncrementMoney(LargeNumber(1e9));
    Game().porterState->is_auto = true;
    // Set before the second man's record is created, because that record copies the flag; both men
    // then work by themselves.
    FirstManRecord().is_auto = true;
    Game().CreateNewDeliveryManState();
    LiftViewRecorder liftView;
    ManViewFactoryRecorder manViews;
    WarehouseViewRecorder warehouseView;
    DeliverySystem system(*playerData, *factory, manViews, liftView, warehouseView);
    system.Construct();
    // Observers as the views have them.
    int progress = 0;
    Subscription p = system.GetMainPorter()->LoadingProgress().Subscribe([&](const float&) { ++progress; });
    Subscription d = system.GetMainPorter()->State().progressDistance.Subscribe([&](const float&) { ++progress; });
    const auto frames = [&](double seconds) {
        Run(
            seconds, [&](float dt) { system.Update(dt); }, 1.0f / 60.0f);
    };
    frames(30.0);  // warm: every state has run
    const LargeNumber cashBefore = Game().Money();

    // The counter is cleared before counting starts, and counting stops before the expectations,
    // which may allocate themselves.
    gAllocations = 0;
    gCounting = true;
    frames(60.0);
    gCounting = false;

    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(Game().Money(), cashBefore);  // the window did carry money
    // Proves that the observers were called, so their notifications are part of what was measured.
    EXPECT_GT(progress, 0);
}

}  // namespace
}  // namespace rf::test
