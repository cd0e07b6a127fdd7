/*
 * Keeps timers, frame steps and next-frame actions as entries of one vector and runs them from
 * Advance against a nanosecond clock. A handle holds an entry's id and a weak link to the
 * scheduler, through which it cancels or queries that entry. While callbacks run, new entries
 * collect in a second list and cancelled ones are just marked dead, so the vector stays put under
 * a running callback. MergeAdded brings the new ones in after a callback returns, and Compact
 * erases the dead once Advance is done.
 */
#include "engine/Scheduler.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace rf {

namespace {

// A quarter of the int64 range, about 73 years, so two values capped here can be added without
// overflow.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max() / 4;

// Rounds to the nearest nanosecond: 0.1 becomes exactly 100000000, 0.4e-9 becomes 0. The cap is
// tested before llround, whose result is unspecified for a value out of range.
int64_t ToNanoseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return 0;
    }
    const double ns = seconds * 1e9;
    if (ns >= static_cast<double>(kNever)) {
        return kNever;
    }
    return std::llround(ns);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    return (a > kNever - b) ? kNever : a + b;
}

}  // namespace

enum class EntryKind { Interval, Once, Step, NextFrame };

struct Scheduler::Entry {
    uint64_t id = 0;
    EntryKind kind = EntryKind::Once;
    int64_t dueNs = 0;
    int64_t periodNs = 0;
    // Steps and next-frame actions wait for an Advance that began after
    // they were created.
    uint64_t startFrame = 0;
    std::function<void()> action;
    std::function<bool(double)> step;
    bool alive = true;
};

// --- TimerHandle ---

TimerHandle::TimerHandle(TimerHandle&& other) noexcept
    : _owner(std::move(other._owner)), _id(std::exchange(other._id, 0)) {}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        Dispose();
        _owner = std::move(other._owner);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

TimerHandle::~TimerHandle() {
    Dispose();
}

// The id is cleared before Cancel because Cancel may destroy captured state that reaches this same
// handle again; the second call then sees 0 and returns. Ids start at 1, so 0 can mark an empty
// handle.
void TimerHandle::Dispose() {
    if (_id == 0) {
        return;
    }
    const uint64_t id = std::exchange(_id, 0);
    if (auto owner = _owner.lock()) {
        (*owner)->Cancel(id);
    }
    _owner.reset();
}

bool TimerHandle::IsActive() const {
    if (_id == 0) {
        return false;
    }
    auto owner = _owner.lock();
    return owner && (*owner)->IsActive(_id);
}

// --- Scheduler ---

Scheduler::Scheduler() : _self(std::make_shared<Scheduler*>(this)) {}

Scheduler::~Scheduler() {
    // Handles captured by callbacks are destroyed with the entries below;
    // cutting the link first makes their Dispose a no-op.
    _self.reset();
}

TimerHandle Scheduler::Interval(double seconds, std::function<void()> tick) {
    const int64_t period = ToNanoseconds(seconds);
    // Tested after rounding, so a period under half a nanosecond is refused too; a zero period
    // would hold RunDueTimers at one due time for ever.
    if (period <= 0) {
        throw std::invalid_argument("Scheduler::Interval: the period must be a positive number of seconds");
    }
    Entry e;
    e.kind = EntryKind::Interval;
    e.periodNs = period;
    e.dueNs = SaturatingAdd(_nowNs, period);
    e.action = std::move(tick);
    return Add(std::move(e));
}

TimerHandle Scheduler::Once(double seconds, std::function<void()> fire) {
    Entry e;
    e.kind = EntryKind::Once;
    e.dueNs = SaturatingAdd(_nowNs, ToNanoseconds(seconds));
    e.action = std::move(fire);
    return Add(std::move(e));
}

TimerHandle Scheduler::Step(std::function<bool(double)> step) {
    Entry e;
    e.kind = EntryKind::Step;
    e.step = std::move(step);
    return Add(std::move(e));
}

TimerHandle Scheduler::NextFrame(std::function<void()> action) {
    Entry e;
    e.kind = EntryKind::NextFrame;
    e.action = std::move(action);
    return Add(std::move(e));
}

TimerHandle Scheduler::Add(Entry entry) {
    entry.id = _nextId++;
    // An entry made between frames 5 and 6 gets 6 and runs on the next Advance; one made during
    // frame 6 gets 7 and is passed over until then.
    entry.startFrame = _frame + 1;
    const uint64_t id = entry.id;
    // While callbacks run out of _entries it must not reallocate.
    if (_advancing || _compacting) {
        _added.push_back(std::move(entry));
    } else {
        _entries.push_back(std::move(entry));
    }
    return TimerHandle(_self, id);
}

// During Advance the entry is just marked, since it may be the one whose callback is running;
// erasing it would destroy that function mid-call.
void Scheduler::Cancel(uint64_t id) {
    for (auto* list : {&_entries, &_added}) {
        for (auto& e : *list) {
            if (e.id == id && e.alive) {
                e.alive = false;
                _dirty = true;
            }
        }
    }
    if (!_advancing) {
        Compact();
    }
}

bool Scheduler::IsActive(uint64_t id) const {
    for (const auto* list : {&_entries, &_added}) {
        for (const auto& e : *list) {
            if (e.id == id) {
                return e.alive;
            }
        }
    }
    return false;
}

void Scheduler::MergeAdded() {
    if (_added.empty()) {
        return;
    }
    for (auto& e : _added) {
        _entries.push_back(std::move(e));
    }
    _added.clear();
}

void Scheduler::Compact() {
    if (_compacting) {
        return;
    }
    _compacting = true;
    // Releasing a callback can cancel further entries, which sets the flag again and asks for
    // another pass.
    while (_dirty) {
        _dirty = false;
        // Release the callbacks of dead entries first, one at a time: their
        // captured state may own handles whose Dispose comes back here.
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            if (!e.alive && (e.action || e.step)) {
                auto action = std::move(e.action);
                auto step = std::move(e.step);
                e.action = nullptr;
                e.step = nullptr;
            }
        }
        std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
    }
    _compacting = false;
    MergeAdded();
}

void Scheduler::RunDueTimers(int64_t until) {
    for (;;) {
        std::size_t best = _entries.size();
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            if (!e.alive || (e.kind != EntryKind::Interval && e.kind != EntryKind::Once) || e.dueNs > until) {
                continue;
            }
            // The strict comparison leaves a tie with the entry found first, the older one.
            if (best == _entries.size() || e.dueNs < _entries[best].dueNs) {
                best = i;
            }
        }
        if (best == _entries.size()) {
            return;
        }
        Entry& e = _entries[best];
        // The clock stands at the due time during the callback: Once(0.1) called from a timer due
        // at 0.3 is due at 0.4, and still fires in a frame that ends at 0.5.
        _nowNs = e.dueNs;
        if (e.kind == EntryKind::Once) {
            e.alive = false;
            _dirty = true;
        } else {
            // Counting from the due time, not the frame's end, keeps ticks on their grid: a 0.1 s
            // interval in a first frame of 0.35 s ticks at 0.1, 0.2 and 0.3 and is next due at
            // 0.4.
            e.dueNs = SaturatingAdd(e.dueNs, e.periodNs);
        }
        e.action();
        MergeAdded();
    }
}

void Scheduler::Advance(double deltaSeconds) {
    if (_advancing) {
        return;  // a callback driving the scheduler would reorder time
    }
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0) {
        deltaSeconds = 0.0;
    }
    _advancing = true;
    ++_frame;
    const int64_t until = SaturatingAdd(_nowNs, ToNanoseconds(deltaSeconds));

    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.alive && e.kind == EntryKind::NextFrame && e.startFrame <= _frame) {
            e.alive = false;
            _dirty = true;
            e.action();
            MergeAdded();
        }
    }

    RunDueTimers(until);
    // Covers the time left after the last due timer, so steps see the frame's end as Now.
    _nowNs = until;

    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.alive && e.kind == EntryKind::Step && e.startFrame <= _frame) {
            if (!e.step(deltaSeconds)) {
                _entries[i].alive = false;
                _dirty = true;
            }
            MergeAdded();
        }
    }

    _advancing = false;
    Compact();
}

double Scheduler::Now() const {
    return static_cast<double>(_nowNs) / 1e9;
}

std::size_t Scheduler::ActiveCount() const {
    std::size_t n = 0;
    for (const auto* list : {&_entries, &_added}) {
        for (const auto& e : *list) {
            n += e.alive ? 1 : 0;
        }
    }
    return n;
}

}  // namespace rf
