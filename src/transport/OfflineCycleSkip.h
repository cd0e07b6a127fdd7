#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "numbers/LargeNumber.h"
#include "transport/StateNames.h"

namespace rf {

// Spots a carrier's repeating cycle during an offline replay, so that the
// replay can count the repeats instead of stepping through them.
//
// A cycle runs from the end of one unloading to the end of the next. Two
// cycles in a row that end in the same place, take the same time to the bit
// and load the same way repeat for as long as the one source they fill up at
// holds more than a load: every other stop on the way was empty and stays
// empty, and the lift and the delivery men decide only on "more than a load"
// at that source. The carrier counts the repeats it may take (Porter).
class OfflineCycleSkip {
public:
    // What decides how the next cycle runs, besides the sources' stock.
    struct Boundary {
        StateNames state = StateNames::Idle;
        float distance = 0.0f;
        int target = 0;
        bool headingHome = false;
        float idleTimeToStart = 0.0f;

        bool operator==(const Boundary&) const = default;
    };

    // One cycle that can be repeated: it fills the carrier with `load` at
    // source index `source`, unloads `unload` (the load as the carrier holds
    // it) and takes `seconds`.
    struct Repeat {
        std::size_t source = 0;
        LargeNumber load;
        LargeNumber unload;
        double seconds = 0.0;
    };

    // Forgets every cycle seen (a new replay, or one whose cycle was broken).
    void Start();
    void AddTime(double seconds) { _current.seconds += seconds; }
    // A finished loading at source index `source`; `full` when it filled the
    // carrier.
    void AddLoad(std::size_t source, const LargeNumber& amount, bool full);
    // An unloading into the run's capacitor.
    void AddUnload(const LargeNumber& amount);
    // Closes the current cycle at `end`. Returns the cycle when it ran exactly
    // like the one before and can be repeated.
    std::optional<Repeat> EndCycle(const Boundary& end);

private:
    struct Cycle {
        bool seen = false;
        double seconds = 0.0;
        int loads = 0;
        // Loads that took something; only one full load can be repeated.
        int takingLoads = 0;
        bool full = false;
        std::size_t source = 0;
        LargeNumber load;
        int unloads = 0;
        LargeNumber unload;
        Boundary end;

        bool SameAs(const Cycle& other) const;
    };

    Cycle _previous;
    Cycle _current;
};

}  // namespace rf
