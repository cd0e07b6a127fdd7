#pragma once

#include <cstdint>
#include <string>

#include "state/TimedRecord.h"

namespace rf {

// A timed income booster the player bought or earned with an ad; persisted
// in the game state's finiteBoosters.
class FiniteBooster : public TimedRecord {
public:
    FiniteBooster() : TimedRecord(300) {}

    int32_t id = 0;
    float coof = 0.0f;
    int32_t cost = 0;
    int32_t count = 0;
    std::string description;

    // Recomputes timeLeft every second until Dispose.
    void StartTicking(Scheduler& scheduler) { Tick(scheduler, 1.0); }

    int CompareTo(const FiniteBooster& other) const { return CompareFinish(other); }
};

}  // namespace rf
