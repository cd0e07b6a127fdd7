#pragma once

namespace rf {

// A booster's factor and the seconds of an absence during which it was still
// running (may exceed the absence or be negative).
struct BoosterHistoryEntry {
    float coof = 1.0f;
    int timeLeft = 0;

    int CompareTo(const BoosterHistoryEntry& other) const { return this == &other ? 0 : timeLeft - other.timeLeft; }
};

}  // namespace rf
