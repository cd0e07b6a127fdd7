#pragma once

#include <cstdint>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "state/SpecialRollType.h"

namespace rf {

// A special roll on offer on one line. Not persisted. Neither copyable nor
// movable: its ticker holds its address.
class SpecialRoll {
public:
    // Where the roll is shown, in world units.
    struct Vector3 {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    SpecialRoll() = default;
    SpecialRoll(const SpecialRoll&) = delete;
    SpecialRoll& operator=(const SpecialRoll&) = delete;

    SpecialRollType type = SpecialRollType::empty;
    int64_t startTime = 0;
    int64_t duration = 0;
    ReactiveProperty<int64_t> timeLeft{10};
    int32_t catwalkId = 0;
    Vector3 catwalkPosition;
    LargeNumber goldAmount;
    bool isSpawned = false;

    int64_t TimeBeforeFinish(int64_t currentTime);

    // Ticks every 0.1 s until Dispose; a tick recomputes timeLeft from the
    // installed clock only while the roll is spawned.
    void StartTicking(Scheduler& scheduler);
    bool IsTicking() const { return _ticker.IsActive(); }

    int CompareTo(const SpecialRoll& other) const;

    void Dispose();

private:
    TimerHandle _ticker;
};

}  // namespace rf
