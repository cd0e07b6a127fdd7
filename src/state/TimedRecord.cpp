/*
 * Measures how long a record has left until startTime + duration, publishes it through timeLeft
 * and orders records by the same finish time. The ticker started by Tick drives the updates until
 * Dispose.
 */
#include "state/TimedRecord.h"

#include <limits>

#include "engine/Clock.h"

namespace rf {

namespace {

// Saved times come from a file; absurd values saturate instead of overflowing.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        // A sum overflows only when both operands have the same sign, so the sign of b gives the
        // direction.
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) {
        // Reversed against the addition: taking away a negative b can only overflow upwards.
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

}  // namespace

int64_t TimedRecord::TimeBeforeFinish(int64_t currentTime) {
    const int64_t left = SaturatingSub(SaturatingAdd(duration, startTime), currentTime);
    timeLeft.SetValue(left);
    return left;
}

void TimedRecord::Tick(Scheduler& scheduler, double period, std::function<bool()> when) {
    _ticker = scheduler.Interval(period, [this, when = std::move(when)] {
        if (!when || when()) {
            TimeBeforeFinish(Clock::UnixNow());
        }
    });
}

int TimedRecord::CompareFinish(const TimedRecord& other) const {
    if (this == &other) {
        return 0;
    }
    // Compared in 64 bits first: finish times 3000000000 s apart clamp to 2147483647, where a
    // plain cast would turn negative.
    const int64_t diff =
        SaturatingSub(SaturatingAdd(startTime, duration), SaturatingAdd(other.startTime, other.duration));
    if (diff > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (diff < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(diff);
}

void TimedRecord::Dispose() {
    _ticker.Dispose();
    timeLeft.Dispose();
}

}  // namespace rf
