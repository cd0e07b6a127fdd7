#pragma once

// Counts heap allocations through operator new while gCounting is set, so a
// test can show that a stretch of warm frames allocates nothing.
//
// Exactly one source file of a test binary defines
// RF_ALLOCATION_COUNTER_OWNER before including it: that file brings the
// replacement of the global operator new; the others only see the counters.

#include <atomic>
#include <cstdlib>
#include <new>

namespace rf::test {
inline std::atomic<bool> gCounting{false};
inline std::atomic<long> gAllocations{0};
}  // namespace rf::test

#ifdef RF_ALLOCATION_COUNTER_OWNER
// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (rf::test::gCounting.load(std::memory_order_relaxed)) {
        rf::test::gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
