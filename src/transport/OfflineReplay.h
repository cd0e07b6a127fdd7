#pragma once

namespace rf {

// How a carrier replays an offline period. Both give the same result; the
// step-by-step replay is the plain reference the cycle counting is checked
// against, and its cost grows with the time away.
enum class OfflineReplay {
    // Steps until the carrier repeats its cycle, counts the repeats by
    // arithmetic, then steps the rest.
    CountCycles,
    // Steps every state of every cycle.
    StepByStep,
};

}  // namespace rf
