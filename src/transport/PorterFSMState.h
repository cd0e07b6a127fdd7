#pragma once

#include "transport/IPorterState.h"
#include "transport/StateNames.h"

namespace rf {

class Porter;

// Base of the four carrier states. Simulate() completes the state within the
// carrier's remaining offline time; outside an offline run that time is 0 and
// the two simulation helpers change nothing.
class PorterFSMState : public IPorterState {
public:
    explicit PorterFSMState(Porter& porter) : _porter(porter) {}
    PorterFSMState(const PorterFSMState&) = delete;
    PorterFSMState& operator=(const PorterFSMState&) = delete;

    void Update(float deltaTime) override;
    virtual void Activate() {}
    virtual void Configure() {}
    virtual void Simulate() {}
    virtual StateNames GetName() const = 0;

    // Ends the offline run (simulatedTime = 0).
    void StopSimulation();
    // Takes up to stateRequiredTime from the offline time and returns it.
    float CheckSimulationTime(float stateRequiredTime);

protected:
    Porter& _porter;
};

}  // namespace rf
