#pragma once

#include "numbers/LargeNumber.h"

namespace rf {

class IDeliverySystem;
class MinerSystem;

// What one carrier can move per second in its steady cycle, and how much of
// the income that reaches it it cannot move (zero while it keeps up).
struct CarrierLimit {
    LargeNumber carriedPerSecond;
    LargeNumber heldBackPerSecond;

    bool Limits() const { return heldBackPerSecond.coefficient > 0.0; }
};

// Whether the lift or the warehouse holds the lines' income back, from the
// carriers' own figures: the lift carries a full load per trip down to the
// deepest bought line and back (4 s loading and 4 s unloading a full load,
// the ride at its speed); the delivery men carry their loads from the
// warehouse to the rocket and back. The warehouse gets what the lift brings.
// Amounts are the lines' (before boosters).
struct CarrierLimits {
    CarrierLimit lift;
    CarrierLimit warehouse;

    // The income that reaches the carriers is the managed lines'; with
    // `manualLinesWork` (the tutorial, where the player keeps every line
    // going by tapping) a bought manual line counts at its working rate too.
    static CarrierLimits Of(const MinerSystem& lines, IDeliverySystem& delivery, bool manualLinesWork = false);
};

}  // namespace rf
