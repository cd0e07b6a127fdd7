/*
 * Checks that warmed-up mining frames and the price, profit and milestone queries make no heap
 * allocation. An automatic and a manual generator run the same 600-frame closure twice, first as a
 * warm-up and then under the counter. The counter and its switch are globals, so they are set just
 * around the measured call.
 */
#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#define RF_ALLOCATION_COUNTER_OWNER
#include "common/AllocationCounter.h"

using rf::test::gAllocations;
using rf::test::gCounting;

namespace rf::test {
namespace {

class AllocationTest : public GeneratorFixture {
protected:
    // The lambda has already been converted to a std::function when this body starts, so that
    // conversion is not counted.
    static int CountAllocations(const std::function<void()>& work) {
        gAllocations = 0;
        gCounting = true;
        work();
        gCounting = false;
        return gAllocations.load();
    }
};

TEST_F(AllocationTest, FramesPayoutsAndPricesAllocateNothing) {
    settings.milestones = {{10, 2.0, 2, 0}, {25, 3.0, 3, 0}};
    MinerGenerator& automatic = BuildOwned(/*automatic=*/true);
    automatic.IncrementMinerCount(12);
    automatic.AddNewExternalPeriodCoef("roll_coef", 0.5);
    automatic.AddNewExternalAPSCoef(1, 2.0);
    CatwalkState manualState;
    manualState.is_active = true;
    manualState.levelCount = 1;
    // Declared after manualState, so the generator is destroyed before the state it points to.
    MinerGenerator manual(settings, Line());
    manual.SetState(&manualState);
    int stockChanges = 0;
    const Subscription watch = state.catwalkMoney.SubscribeChanges([&](const LargeNumber&) { ++stockChanges; });
    const std::function<void()> frames = [&] {
        for (int frame = 0; frame < 600; ++frame) {
            automatic.Mine(1.0f / 60.0f);
            // A manual line stops at its payout, so it is restarted to keep paying through the 10
            // s of frames.
            if (!manual.IsActivated()) {
                manual.Activate();
            }
            manual.Mine(1.0f / 60.0f);
        }
    };
    frames();  // warm up

    EXPECT_EQ(CountAllocations(frames), 0);
    // A run that paid nothing would pass the zero check without testing the payout path.
    EXPECT_GT(stockChanges, 0);
    EXPECT_GT(manualState.catwalkMoney.Value(), LargeNumber{});

    LargeNumber price;
    int sink = 0;
    EXPECT_EQ(CountAllocations([&] {
                  automatic.GetPriceForRigCount(price, 14);
                  sink += automatic.GetRigCountForPrice(LargeNumber(5.0, 3));
                  sink += automatic.CalculatePurePPPForLevel(40).magnitude;
                  sink += automatic.GetPureAPS(13).magnitude;
                  sink += automatic.GetNextMilestoneLevel();
                  sink += automatic.GetCurrentMilestone()->position;
                  // This key was never added, so the path for an absent factor is measured too.
                  automatic.RemoveExternalPeriodCoef("BlueSpecialRoll");
              }),
              0);
    EXPECT_NE(sink, 0);
}

}  // namespace
}  // namespace rf::test
