/*
 * Checks that posted work runs on the thread that drains the queue, in the order each thread
 * posted it. The first test posts from several threads while the main thread drains; the second
 * posts from inside a running item.
 */
#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace rf {
namespace {

TEST(MainThreadQueue, RunsWorkFromManyThreadsOnTheDrainingThreadInPostingOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    MainThreadQueue queue;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainId = std::this_thread::get_id();
    bool allOnMain = true;

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // The items write to seen and allOnMain without a lock, which works only because
                // they all run on the draining thread.
                queue.Post([&, t, i] {
                    seen[t].push_back(i);
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                });
            }
        });
    }
    // Drain while the workers post, as the main loop would.
    std::size_t ran = 0;
    // Ends once all 2000 items have run, so a lost item would keep the loop going.
    while (ran < static_cast<std::size_t>(kThreads * kPerThread)) {
        ran += queue.Drain();
        std::this_thread::yield();
    }
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        // Order is promised per posting thread only; how the threads interleave is left open.
        for (int i = 0; i < kPerThread; ++i) {
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
        }
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int later = 0;
    // The inner item must stay queued, so an item that keeps posting cannot hold one Drain
    // forever.
    queue.Post([&] { queue.Post([&] { ++later; }); });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(queue.PendingCount(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace rf
