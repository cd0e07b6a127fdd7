#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Scheduler.h"

// Counts heap allocations made while a test has counting switched on. The
// replacement forwards to malloc, so the rest of this binary is unaffected.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The pair is malloc/free on purpose; GCC cannot see that new and delete match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace rf {
namespace {

long AllocationsDuring(const std::function<void()>& work) {
    gAllocations = 0;
    gCounting = true;
    work();
    gCounting = false;
    return gAllocations.load();
}

TEST(SchedulerAllocation, WarmAdvanceAllocatesNothing) {
    Scheduler scheduler;
    int ticks = 0;
    int steps = 0;
    TimerHandle fast = scheduler.Interval(0.1, [&] { ++ticks; });
    TimerHandle slow = scheduler.Interval(1.0, [&] { ++ticks; });
    TimerHandle step = scheduler.Step([&](double) { return ++steps < 1'000'000; });
    TimerHandle cancelled = scheduler.Interval(0.5, [&] { ++ticks; });
    scheduler.Advance(1.0 / 60.0);  // warm-up

    const long allocations = AllocationsDuring([&] {
        for (int i = 0; i < 600; ++i) {
            scheduler.Advance(1.0 / 60.0);
            if (i == 100) {
                cancelled.Dispose();
            }
        }
        scheduler.Advance(5.0);
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(ticks, 100);
    EXPECT_EQ(steps, 602);
}

// The counter itself must see allocations, or the test above proves nothing.
TEST(SchedulerAllocation, CounterSeesAllocations) {
    const long allocations = AllocationsDuring([] {
        Scheduler scheduler;
        TimerHandle h = scheduler.Interval(1.0, [] {});
    });
    EXPECT_GT(allocations, 0);
}

}  // namespace
}  // namespace rf
