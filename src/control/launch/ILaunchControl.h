#pragma once

#include "control/launch/RocketLaunch.h"

namespace rf {

// The launch as its views see it: whether the rocket may go, what going
// would give, and the launch itself.
class ILaunchControl {
public:
    virtual ~ILaunchControl() = default;

    // The rocket stands finished and the game is loaded.
    virtual bool CanLaunch() const = 0;
    virtual LaunchPreview Preview() const = 0;
    // The run the last launch ended (run 0 before the first).
    virtual RunSummary LastRun() const = 0;
    // Launches the finished rocket and starts the new run; false when the
    // rocket is not finished.
    virtual bool Launch() = 0;
};

}  // namespace rf
