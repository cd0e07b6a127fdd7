#pragma once

#include <cstdint>

#include "numbers/LargeNumber.h"
#include "state/SpecialRollType.h"
#include "state/TimedRecord.h"

namespace rf {

// A special roll on offer on one line. Not persisted.
class SpecialRoll : public TimedRecord {
public:
    // Where the roll is shown, in world units.
    struct Vector3 {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    SpecialRoll() : TimedRecord(10) {}

    SpecialRollType type = SpecialRollType::empty;
    int32_t catwalkId = 0;
    Vector3 catwalkPosition;
    LargeNumber goldAmount;
    bool isSpawned = false;

    // Ticks every 0.1 s until Dispose; a tick recomputes timeLeft only while
    // the roll is spawned.
    void StartTicking(Scheduler& scheduler) {
        Tick(scheduler, 0.1, [this] { return isSpawned; });
    }

    int CompareTo(const SpecialRoll& other) const { return CompareFinish(other); }
};

}  // namespace rf
