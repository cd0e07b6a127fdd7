#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <functional>

#include "../engine/MallocCounter.h"
#include "UpgradePopupFixture.h"

namespace rf {
namespace {

using test::CountingRenderer;

using UpgradePopupAllocation = test::UpgradePopupFixture;

// Once warm, frames with an upgrade popup open and drawn, while the cash
// crosses the price back and forth (the buy controls and the world's arrows
// re-checked on every change), take nothing from the heap.
TEST_F(UpgradePopupAllocation, AWarmFrameWithAPopupOpenAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    MinerGenerator& line = LineAt(0);
    if (!line.IsOwned().Value()) line.Own();
    // Past the start's one-off work (the ads service's first load).
    game.Idle(1200);
    // The test's recorder keeps every sound (the wallet's coin on each rise).
    game.audio.played.reserve(100000);
    CountingRenderer counting;
    GameInput none;
    int step = 0;
    const auto frame = [&] {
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
        {"lift", [&] { game.Main().Opener().ShowUpgradeElevator(); }},
        {"warehouse", [&] { game.Main().Opener().ShowUpgradeShop(); }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        opening.open();
        for (int i = 0; i < 40; ++i) frame();
        ASSERT_EQ(game.root.Navigation().GetStackCount(), 1);
        const int textsBefore = counting.texts;
        const long allocations = test::MallocsDuring([&] {
            for (int i = 0; i < 60; ++i) frame();
        });
        EXPECT_EQ(allocations, 0);
        // The popup's texts were drawn all along.
        EXPECT_GT(counting.texts - textsBefore, 60 * 10);
        ASSERT_TRUE(game.Main().CloseTopPopup());
        for (int i = 0; i < 30; ++i) frame();
    }
}

}  // namespace
}  // namespace rf
