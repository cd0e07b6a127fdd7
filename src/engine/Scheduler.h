#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rf {

class Scheduler;

// An owned timer or frame step: destroying or disposing the handle stops it,
// so a timer tied to an object ends with the object. A handle may outlive
// its scheduler; it then does nothing.
class TimerHandle {
public:
    TimerHandle() = default;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    TimerHandle(TimerHandle&& other) noexcept;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    ~TimerHandle();

    void Dispose();
    // True while the timer can still fire (a one-shot that fired, a step that
    // returned false and a disposed handle are inactive).
    bool IsActive() const;

private:
    friend class Scheduler;
    TimerHandle(std::weak_ptr<Scheduler*> owner, uint64_t id) : _owner(std::move(owner)), _id(id) {}
    std::weak_ptr<Scheduler*> _owner;
    uint64_t _id = 0;
};

// Runs timers and frame steps on the main thread. The main loop calls
// Advance once per frame with the frame's duration in seconds (scaled game
// time); nothing happens between calls, so tests drive it by hand.
//
// Within one Advance: first the next-frame actions, in the order they were
// handed over; then every timer that came due, in order of due time (ties in
// creation order), an interval as many times as its period elapsed; then the
// frame steps in creation order. Game time is counted in whole nanoseconds so
// that 0.1 s ticks fed 0.1 s frames never drift.
//
// Timers, steps and actions may be added or cancelled from inside any
// callback. A timer added by a callback counts from the moment its creator
// fired; a step or action added during Advance first runs on the next one.
// Once the entry list has grown to its working size, Advance allocates
// nothing.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Ticks every `seconds` of game time, first after one interval.
    // Throws std::invalid_argument unless `seconds` is positive and finite.
    [[nodiscard]] TimerHandle Interval(double seconds, std::function<void()> tick);
    // Fires once after `seconds` of game time (zero or less: on the next Advance).
    [[nodiscard]] TimerHandle Once(double seconds, std::function<void()> fire);
    // Runs `step` once per frame, starting with the next Advance, until it
    // returns false. The argument is the frame's duration.
    [[nodiscard]] TimerHandle Step(std::function<bool(double)> step);
    // Runs `action` at the start of the next Advance (work handed over to the
    // main thread for the next frame).
    [[nodiscard]] TimerHandle NextFrame(std::function<void()> action);

    // A negative or non-finite duration counts as zero.
    void Advance(double deltaSeconds);

    // Game time seen so far, in seconds.
    double Now() const;
    std::size_t ActiveCount() const;

private:
    friend class TimerHandle;
    struct Entry;
    TimerHandle Add(Entry entry);
    void Cancel(uint64_t id);
    bool IsActive(uint64_t id) const;
    void MergeAdded();
    void Compact();
    void RunDueTimers(int64_t until);

    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    std::shared_ptr<Scheduler*> _self;
    uint64_t _nextId = 1;
    uint64_t _frame = 0;
    int64_t _nowNs = 0;
    bool _advancing = false;
    bool _compacting = false;
    bool _dirty = false;
};

}  // namespace rf
