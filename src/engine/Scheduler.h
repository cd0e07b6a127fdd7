#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rf {

class Scheduler;

// An owned timer or frame step: destroying or disposing the handle stops it,
// so a timer tied to an object ends with the object.
class TimerHandle {
public:
    TimerHandle() = default;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    TimerHandle(TimerHandle&& other) noexcept;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    ~TimerHandle();

    void Dispose();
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
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Ticks every `seconds` of game time, first after one interval.
    TimerHandle Interval(double seconds, std::function<void()> tick);
    // Fires once after `seconds` of game time.
    TimerHandle Once(double seconds, std::function<void()> fire);
    // Runs `step` once per frame, starting with the next Advance, until it
    // returns false. The argument is the frame's duration.
    TimerHandle Step(std::function<bool(double)> step);
    // Runs `action` at the start of the next Advance (work handed over to the
    // main thread for the next frame).
    TimerHandle NextFrame(std::function<void()> action);

    void Advance(double deltaSeconds);

    std::size_t ActiveCount() const;

private:
    friend class TimerHandle;
    struct Entry;
    TimerHandle Add(Entry entry);
    void Cancel(uint64_t id);

    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    std::shared_ptr<Scheduler*> _self;
    uint64_t _nextId = 1;
    bool _advancing = false;
};

}  // namespace rf
