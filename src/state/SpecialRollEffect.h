#pragma once

#include <cstdint>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "state/SpecialRollType.h"

namespace rf {

// The bonus of a tapped special roll while it lasts. Not persisted.
// Neither copyable nor movable: its ticker holds its address.
class SpecialRollEffect {
public:
    SpecialRollEffect() = default;
    SpecialRollEffect(const SpecialRollEffect&) = delete;
    SpecialRollEffect& operator=(const SpecialRollEffect&) = delete;

    SpecialRollType type = SpecialRollType::empty;
    float coof = 0.0f;
    int64_t startTime = 0;
    int64_t duration = 0;
    ReactiveProperty<int64_t> timeLeft{60};

    int64_t TimeBeforeFinish(int64_t currentTime);

    // Recomputes timeLeft from the installed clock every second until Dispose.
    void StartTicking(Scheduler& scheduler);
    bool IsTicking() const { return _ticker.IsActive(); }

    int CompareTo(const SpecialRollEffect& other) const;

    void Dispose();

private:
    TimerHandle _ticker;
};

}  // namespace rf
