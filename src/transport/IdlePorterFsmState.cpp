#include "transport/IdlePorterFsmState.h"

#include "state/MoneyInterfaces.h"
#include "state/PorterState.h"
#include "transport/Porter.h"

namespace rf {

void IdlePorterFsmState::Activate() {
    ChangeState();
}

void IdlePorterFsmState::ChangeState() {
    _porter.ChangeState(_porter.isIdleOnWarehouse ? StateNames::Downloading : StateNames::Moving);
}

void IdlePorterFsmState::Update(float deltaTime) {
    const PorterState& state = _porter.State();
    // For the lift the current source while resting is line 1 alone.
    if (state.is_auto && !_porter.GetCurrentTarget().Money().IsZero()) {
        timeToStart += deltaTime;
        if (timeToStart >= state.startTimeDelay) {
            ChangeState();
            timeToStart = 0.0f;
            return;
        }
    }
    // While waiting, timeToStart keeps what it has gathered.
    StopSimulation();
}

void IdlePorterFsmState::Simulate() {
    if (_porter.State().simulatedTime.Value() <= 0.0f) {
        return;
    }
    Update(CheckSimulationTime(_porter.State().startTimeDelay));
}

}  // namespace rf
