/*
 * Records the time, loads and unloads of the cycle under way and compares it with the one before
 * when it is closed. Start clears both, so the second cycle after it is the earliest that can be
 * offered as a repeat.
 */
#include "transport/OfflineCycleSkip.h"

namespace rf {

void OfflineCycleSkip::Start() {
    _previous = Cycle{};
    _current = Cycle{};
}

void OfflineCycleSkip::AddLoad(std::size_t source, const LargeNumber& amount, bool full) {
    ++_current.loads;
    if (amount.IsZero()) {
        return;
    }
    // An empty stop raises loads alone, so one visited after the full stop cannot wipe the
    // recorded source and amount.
    ++_current.takingLoads;
    _current.full = full;
    _current.source = source;
    _current.load = amount;
}

void OfflineCycleSkip::AddUnload(const LargeNumber& amount) {
    ++_current.unloads;
    _current.unload = amount;
}

namespace {

bool SameBits(const LargeNumber& a, const LargeNumber& b) {
    return a.coefficient == b.coefficient && a.magnitude == b.magnitude;
}

}  // namespace

bool OfflineCycleSkip::Cycle::SameAs(const Cycle& other) const {
    // Bit for bit: a repeat must replay the very same steps.
    return seen && other.seen && seconds == other.seconds && loads == other.loads && takingLoads == other.takingLoads &&
           full == other.full && source == other.source && SameBits(load, other.load) && unloads == other.unloads &&
           SameBits(unload, other.unload) && end == other.end;
}

std::optional<OfflineCycleSkip::Repeat> OfflineCycleSkip::EndCycle(const Boundary& end) {
    _current.end = end;
    _current.seen = true;
    std::optional<Repeat> repeat;
    if (_current.takingLoads == 1 && _current.full && _current.unloads == 1 && _current.seconds > 0.0 &&
        _current.SameAs(_previous)) {
        repeat = Repeat{_current.source, _current.load, _current.unload, _current.seconds};
    }
    // Kept even after a match, so the next cycle is compared with its direct forerunner.
    _previous = _current;
    _current = Cycle{};
    return repeat;
}

}  // namespace rf
