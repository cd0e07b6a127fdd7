#pragma once

#include "transport/PorterFSMState.h"

namespace rf {

// Resting: at home for the lift, at the warehouse for a delivery man. An
// automated carrier sets off once its current source has held stock for
// startTimeDelay seconds.
class IdlePorterFsmState final : public PorterFSMState {
public:
    using PorterFSMState::PorterFSMState;

    void Activate() override;
    void Update(float deltaTime) override;
    void Simulate() override;
    StateNames GetName() const override { return StateNames::Idle; }

    float TimeToStart() const { return timeToStart; }

private:
    void ChangeState();

    float timeToStart = 0.0f;
};

}  // namespace rf
