#pragma once

#include "transport/PorterFSMState.h"

namespace rf {

// On the way: down to the target stop, or home to unload.
class MovingPorterFsmState final : public PorterFSMState {
public:
    using PorterFSMState::PorterFSMState;

    void Configure() override;
    void Update(float deltaTime) override;
    void Simulate() override;
    StateNames GetName() const override { return StateNames::Moving; }

    bool IsGoHome() const { return _moveToWarehouse; }

private:
    void HeadHome();
    void HeadForTarget();

    bool _moveToWarehouse = false;
};

}  // namespace rf
