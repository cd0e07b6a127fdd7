#include "ControllerFixture.h"
#include "state/FiniteBooster.h"
#define RF_ALLOCATION_COUNTER_OWNER
#include "common/AllocationCounter.h"

using rf::test::gAllocations;
using rf::test::gCounting;

namespace rf::test {
namespace {

class GameControllerAllocationTest : public ControllerFixture {};

TEST_F(GameControllerAllocationTest, FramesWithARunningBoosterAllocateNothing) {
    FinishLoading();
    Build();
    miner.idleApsSum.SetValue(LargeNumber(100.0));
    controller->AddBoosterToState(2.0f, 7200, true);
    for (int i = 0; i < 240; ++i) Frame();  // warm: every timer has fired once

    gAllocations = 0;
    gCounting = true;
    // Ten seconds: 600 frames, ten booster ticks, three save checks with
    // nothing to save, and a managed income that changes.
    for (int i = 0; i < 600; ++i) {
        if (i % 60 == 0) clock.Advance(1);
        if (i == 300) miner.idleApsSum.SetValue(LargeNumber(150.0));
        Frame();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(State().adsBoosterTimeLeft.Value(), 7200 - 10);
    EXPECT_EQ(controller->IdleApsBoosted().Value(), LargeNumber(300.0));
    EXPECT_EQ(miner.updates, 840);
}

}  // namespace
}  // namespace rf::test
