/*
 * Forwards the simulation helpers to the porter and gives states that don't override Update one
 * that does nothing.
 */
#include "transport/PorterFSMState.h"

#include "transport/Porter.h"

namespace rf {

void PorterFSMState::Update(float) {}

void PorterFSMState::StopSimulation() {
    _porter.StopOfflineRun();
}

float PorterFSMState::CheckSimulationTime(float stateRequiredTime) {
    return _porter.TakeOfflineTime(stateRequiredTime);
}

}  // namespace rf
