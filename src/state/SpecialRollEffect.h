#pragma once

#include "state/SpecialRollType.h"
#include "state/TimedRecord.h"

namespace rf {

// The bonus of a tapped special roll while it lasts. Not persisted.
class SpecialRollEffect : public TimedRecord {
public:
    SpecialRollEffect() : TimedRecord(60) {}

    SpecialRollType type = SpecialRollType::empty;
    float coof = 0.0f;

    // Recomputes timeLeft every second until Dispose.
    void StartTicking(Scheduler& scheduler) { Tick(scheduler, 1.0); }

    int CompareTo(const SpecialRollEffect& other) const { return CompareFinish(other); }
};

}  // namespace rf
