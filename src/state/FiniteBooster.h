#pragma once

#include <cstdint>
#include <string>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"

namespace rf {

// A timed income booster the player bought or earned with an ad; persisted
// in the game state's finiteBoosters. Neither copyable nor movable: its
// ticker holds its address.
class FiniteBooster {
public:
    FiniteBooster() = default;
    FiniteBooster(const FiniteBooster&) = delete;
    FiniteBooster& operator=(const FiniteBooster&) = delete;

    int32_t id = 0;
    float coof = 0.0f;
    int64_t startTime = 0;
    int64_t duration = 0;
    int32_t cost = 0;
    int32_t count = 0;
    std::string description;
    ReactiveProperty<int64_t> timeLeft{300};

    // timeLeft <- finish time - currentTime; negative once the booster ended.
    int64_t TimeBeforeFinish(int64_t currentTime);

    // Recomputes timeLeft from the installed clock every second until
    // Dispose. Calling it again restarts the ticker on the given scheduler.
    void StartTicking(Scheduler& scheduler);
    bool IsTicking() const { return _ticker.IsActive(); }

    // Sorts by finish time, earliest first; 0 only for the same record or an
    // equal finish time.
    int CompareTo(const FiniteBooster& other) const;

    // Stops the ticker and ends every subscription to timeLeft.
    void Dispose();

private:
    TimerHandle _ticker;
};

}  // namespace rf
