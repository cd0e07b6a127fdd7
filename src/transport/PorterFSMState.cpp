#include "transport/PorterFSMState.h"

#include <algorithm>

#include "state/PorterState.h"
#include "transport/Porter.h"

namespace rf {

void PorterFSMState::Update(float) {}

void PorterFSMState::StopSimulation() { _porter.State().simulatedTime.SetValue(0.0f); }

float PorterFSMState::CheckSimulationTime(float stateRequiredTime) {
    auto& simulatedTime = _porter.State().simulatedTime;
    const float t = std::min(simulatedTime.Value(), stateRequiredTime);
    simulatedTime.SetValue(simulatedTime.Value() - t);
    return t;
}

}  // namespace rf
