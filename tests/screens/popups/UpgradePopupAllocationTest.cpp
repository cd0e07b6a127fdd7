#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <cstdint>
#include <functional>
#include <string>

#include "UpgradePopupFixture.h"
#include "control/Purchases.h"
#include "engine/MallocCounter.h"

namespace rf {
namespace {

using test::CountingRenderer;

using UpgradePopupAllocation = test::UpgradePopupFixture;

// Once warm, frames with an upgrade popup open and drawn, while the cash
// crosses the price back and forth (the buy controls and the world's arrows
// re-checked on every change), take nothing from the heap. The lift cannot
// keep up with its managed 40-worker line all along, so its plate pulses and
// its popup says what it holds back.
TEST_F(UpgradePopupAllocation, AWarmFrameWithAPopupOpenAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    MinerGenerator& line = LineAt(0);
    if (!line.IsOwned().Value()) line.Own();
    SetMoney(LargeNumber(1e9));
    ASSERT_EQ(Sim().Shop().HireLineManager(line), PurchaseResult::Bought);
    line.IncrementMinerCount(39);
    // Past the start's one-off work (the ads service's first load).
    game.Idle(1200);
    // The test's recorder keeps every sound (the wallet's coin on each rise).
    game.audio.played.reserve(100000);
    CountingRenderer counting;
    GameInput none;
    int step = 0;
    const std::function<void()> frame = [&] {
        SetMoney(LargeNumber(step % 2 == 0 ? 1.0 : 1e9));
        ++step;
        game.Step(none);
        game.root.Draw(counting);
    };
    struct Opening {
        const char* name;
        std::function<void()> open;
    };
    const Opening openings[] = {
        {"line", [&] { game.Main().Opener().ShowUpgradeModelPopup(line); }},
        {"lift", [&] { game.Main().Opener().ShowUpgradeLift(); }},
        {"warehouse", [&] { game.Main().Opener().ShowUpgradeWarehouse(); }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        opening.open();
        for (int i = 0; i < 40; ++i) frame();
        ASSERT_EQ(game.root.Navigation().GetStackCount(), 1);
        const int textsBefore = counting.texts;
        ASSERT_TRUE(Sim().Limits().lift.Limits());
        ASSERT_TRUE(Plates().LiftLimitShown());
        if (opening.name == std::string("lift")) {
            ASSERT_TRUE(At(Popup::UpgradeLift, "HeldBack").ActiveInHierarchy());
        }
        // The managed line's earnings ask for saves: a frame in which the
        // 3-second tick saved the game, known by the time it stamps, takes
        // no more than a save does, and its write is finished before the
        // next frame rather than picked up in one.
        long allocations = 0;
        for (int i = 0; i < 60; ++i) {
            const int32_t savedAt = State().file_updated_time;
            const long n = test::MallocsDuring(frame);
            if (State().file_updated_time != savedAt) {
                EXPECT_LT(n, test::kSaveFrameMallocs) << "the saving frame";
                Sim().FlushFiles();
                continue;
            }
            allocations += n;
        }
        EXPECT_EQ(allocations, 0);
        // The popup's texts were drawn all along.
        EXPECT_GT(counting.texts - textsBefore, 60 * 10);
        ASSERT_TRUE(game.Main().CloseTopPopup());
        for (int i = 0; i < 30; ++i) frame();
    }
}

}  // namespace
}  // namespace rf
