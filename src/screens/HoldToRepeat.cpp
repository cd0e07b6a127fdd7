/*
 * Turns a held button into repeated calls of one action by counting signals from timer ticks and
 * presses. Each release restarts the count, so a hold has to outlast the skipped signals again.
 */
#include "screens/HoldToRepeat.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace rf {

HoldToRepeat::HoldToRepeat(Scheduler& scheduler, std::function<void()> action, float interval, float delay)
    : _scheduler(scheduler), _action(std::move(action)), _interval(interval), _skip(0) {
    if (!(interval > 0.0f) || !std::isfinite(interval)) {
        throw std::invalid_argument("hold-to-repeat interval must be a positive number of seconds");
    }
    // Counted in single precision as the button was tuned with: 10 for 0.1 and 1.
    const float skip = (1.0f / interval) * delay;
    // The cast drops the fraction: interval 0.25 with delay 0.9 gives 3.6, so 3 signals are
    // skipped.
    _skip = skip > 0.0f ? static_cast<int>(skip) : 0;
    StartRound();
}

void HoldToRepeat::StartRound() {
    _ticked = false;
    _pressed = false;
    _signals = 0;
    _timer = _scheduler.Interval(static_cast<double>(_interval), [this] {
        _ticked = true;
        if (_pressed) {
            Signal();
        }
    });
}

void HoldToRepeat::OnPointerDown() {
    if (_disposed) {
        return;
    }
    _pressed = true;
    // A press before the round's first tick is only remembered; that tick then gives the first
    // signal.
    if (_ticked) {
        Signal();
    }
}

void HoldToRepeat::OnPointerUp() {
    if (_disposed) {
        return;
    }
    StartRound();
}

void HoldToRepeat::Dispose() {
    _disposed = true;
    _timer.Dispose();
}

void HoldToRepeat::Signal() {
    if (++_signals <= _skip) {
        return;
    }
    if (_action) {
        _action();
    }
}

}  // namespace rf
