/*
 * Checks that the whole line system, loaded from a save, allocates nothing once its frames are
 * warm. Ten bought lines run, six by themselves and four restarted by hand, and the same 600
 * frames are played twice with only the second run counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MinerSystemFixture.h"
#include "engine/MallocCounter.h"

namespace rf::test {
namespace {

using MinerSystemAllocation = MinerSystemFixture;

TEST_F(MinerSystemAllocation, WarmFramesOverEveryLineAllocateNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    PrefsHelper::SaveTutorFinished();
    auto saved = NewGame();
    for (int id = 0; id < 10; ++id) Buy(*saved, id, /*automatic=*/id < 6, 3 + id);
    // The save must be on disk before Start, which loads it.
    WriteSave(*saved);
    MinerSystem& lines = Start();
    ASSERT_EQ(lines.GetCatwalks().size(), 11u);
    int saveRequests = 0;
    const Subscription watch = lines.GetNeedSaveRP().SubscribeChanges([&](const bool&) { ++saveRequests; });

    std::vector<MinerGenerator*> manual;
    // Looked up beforehand, so the list's growth stays out of the count.
    for (int id = 6; id < 10; ++id) manual.push_back(&Line(id));

    const auto frames = [&] {
        for (int frame = 0; frame < 600; ++frame) {
            for (MinerGenerator* line : manual) {
                if (!line->IsActivated()) line->Activate();  // the player taps the manual lines
            }
            lines.Update(1.0f / 60.0f);
        }
    };
    frames();
    // Remembering the warm-up's total lets the last check prove that payouts also happened in the
    // counted run.
    const int warmRequests = saveRequests;
    EXPECT_EQ(MallocsDuring(frames), 0);
    EXPECT_GT(saveRequests, warmRequests) << "the counted frames paid nothing";
    EXPECT_EQ(lines.GetCatwalks().size(), 11u);
}

}  // namespace
}  // namespace rf::test
