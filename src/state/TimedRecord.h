#pragma once

#include <cstdint>
#include <functional>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"

namespace rf {

// The countdown shared by boosters, special rolls and their effects: a start
// time, a duration and a timeLeft recomputed by a ticker. Neither copyable
// nor movable: the ticker holds the record's address.
class TimedRecord {
public:
    TimedRecord(const TimedRecord&) = delete;
    TimedRecord& operator=(const TimedRecord&) = delete;

    int64_t startTime = 0;
    int64_t duration = 0;
    ReactiveProperty<int64_t> timeLeft;

    // timeLeft <- finish time - currentTime; negative once the record ended.
    int64_t TimeBeforeFinish(int64_t currentTime);

    bool IsTicking() const { return _ticker.IsActive(); }

    // Stops the ticker and ends every subscription to timeLeft.
    void Dispose();

protected:
    explicit TimedRecord(int64_t initialTimeLeft) : timeLeft(initialTimeLeft) {}
    ~TimedRecord() = default;

    // Recomputes timeLeft from the installed clock every `period` seconds
    // (only while `when` holds, if given). Calling it again restarts it.
    void Tick(Scheduler& scheduler, double period, std::function<bool()> when = {});

    // Orders by finish time, earliest first; 0 for the same record. Clamped
    // to the int range, keeping the sign.
    int CompareFinish(const TimedRecord& other) const;

private:
    TimerHandle _ticker;
};

}  // namespace rf
