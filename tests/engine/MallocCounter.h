#pragma once

// Counts the heap allocations the calling thread makes while a window is
// open. It replaces malloc itself (forwarding to glibc's), because these test
// binaries already replace operator new for their own counts, and every
// operator new ends in malloc. Worker threads of the code under test are not
// counted.
//
// Defines malloc: include it in exactly one source file of a test binary;
// other files of the same binary define RF_MALLOC_COUNTER_ELSEWHERE first.
// Under AddressSanitizer, which owns malloc, nothing is counted: tests check
// kMallocCounting and skip.

#include <cstddef>
#include <functional>

namespace rf::test::malloc_counter {
inline thread_local bool tCounting = false;
inline thread_local long tAllocations = 0;
}  // namespace rf::test::malloc_counter

#if defined(__SANITIZE_ADDRESS__)
namespace rf::test {
inline constexpr bool kMallocCounting = false;
}
#else
namespace rf::test {
inline constexpr bool kMallocCounting = true;
}

#ifndef RF_MALLOC_COUNTER_ELSEWHERE
extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept {
    if (rf::test::malloc_counter::tCounting) {
        ++rf::test::malloc_counter::tAllocations;
    }
    return __libc_malloc(size);
}
#endif
#endif

namespace rf::test {

// What a warm frame whose 3-second tick saves the game may take: it copies
// the game's numbers and queues the write (the saving worker makes the
// document, the cipher and the file), and once a minute the side files'.
inline constexpr long kSaveFrameMallocs = 100;

// Heap allocations `work` makes on this thread.
inline long MallocsDuring(const std::function<void()>& work) {
    malloc_counter::tAllocations = 0;
    malloc_counter::tCounting = true;
    work();
    malloc_counter::tCounting = false;
    return malloc_counter::tAllocations;
}

}  // namespace rf::test
