#include "state/FiniteBooster.h"

#include <limits>

#include "engine/Clock.h"

namespace rf {

namespace {

// Saved times come from a file; absurd values saturate instead of overflowing.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

}  // namespace

int64_t FiniteBooster::TimeBeforeFinish(int64_t currentTime) {
    const int64_t left = SaturatingSub(SaturatingAdd(duration, startTime), currentTime);
    timeLeft.SetValue(left);
    return left;
}

void FiniteBooster::StartTicking(Scheduler& scheduler) {
    _ticker = scheduler.Interval(1.0, [this] {
        TimeBeforeFinish(Clock::UnixNow());
    });
}

int FiniteBooster::CompareTo(const FiniteBooster& other) const {
    if (this == &other) {
        return 0;
    }
    const int64_t diff = SaturatingSub(SaturatingAdd(startTime, duration), SaturatingAdd(other.startTime, other.duration));
    // Only the sign matters to a sort; keep it when the difference is wider than an int.
    if (diff > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (diff < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(diff);
}

void FiniteBooster::Dispose() {
    _ticker.Dispose();
    timeLeft.Dispose();
}

}  // namespace rf
