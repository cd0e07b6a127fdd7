#pragma once

#include <functional>

#include "engine/Scheduler.h"

namespace rf {

// Repeats an action while a button is held: after about `delay` seconds of
// holding, once every `interval` seconds until release. The button forwards
// its pointer-down and pointer-up events here.
//
// How it counts: a timer ticking every `interval` is combined with the
// presses; once the timer has ticked and a press came, every tick and every
// further press is a signal. The first (1 / interval) x delay signals are
// skipped. A release ends the round and starts a new one with a new timer,
// so the timer runs from the round's start, not from the press. Destroying
// the object (or Dispose) ends it all.
class HoldToRepeat {
public:
    // Throws std::invalid_argument unless interval is positive and finite.
    HoldToRepeat(Scheduler& scheduler, std::function<void()> action, float interval, float delay);
    HoldToRepeat(const HoldToRepeat&) = delete;
    HoldToRepeat& operator=(const HoldToRepeat&) = delete;

    void OnPointerDown();
    void OnPointerUp();
    // The button's object went inactive or away: no more rounds.
    void Dispose();

    int SkippedSignals() const { return _skip; }

private:
    void StartRound();
    void Signal();

    Scheduler& _scheduler;
    std::function<void()> _action;
    float _interval;
    int _skip;
    TimerHandle _timer;
    bool _ticked = false;
    bool _pressed = false;
    int _signals = 0;
    bool _disposed = false;
};

}  // namespace rf
