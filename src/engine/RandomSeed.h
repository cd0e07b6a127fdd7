#pragma once

#include <cstdint>

namespace rf {

// A seed that differs at every start: the device's entropy mixed with the
// clock's nanoseconds, so a player never meets the same sequence twice.
// Replays and tests pass their own fixed seed instead.
uint32_t FreshSeed();

}  // namespace rf
