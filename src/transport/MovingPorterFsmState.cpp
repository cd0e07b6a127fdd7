/*
 * Moves the carrier along its line of stops, with progressDistance counted in stops and home at 0.
 * Configure picks the direction on each entry to the state, Update advances until the end point is
 * reached and then hands over to the next state, and Simulate feeds Update with offline time.
 */
#include "transport/MovingPorterFsmState.h"

#include "state/PorterState.h"
#include "transport/Porter.h"

namespace rf {

void MovingPorterFsmState::Configure() {
    const PorterState& state = _porter.State();
    if (state.Money() >= _porter.Capacity().Value()) {
        HeadHome();
    } else if (_porter.CanIncrementTarget()) {
        HeadForTarget();
    } else if (state.progressDistance.Value() == _porter.GetNextSourceNumber()) {
        // Already at the last reachable stop: nothing more to collect.
        HeadHome();
    } else {
        HeadForTarget();
    }
}

void MovingPorterFsmState::HeadHome() {
    _moveToWarehouse = true;
    _porter.NotifyStartMovingToTargetPoint(0);
}

void MovingPorterFsmState::HeadForTarget() {
    _moveToWarehouse = false;
    _porter.NotifyStartMovingToTargetPoint(_porter.TargetSourceNumber());
}

void MovingPorterFsmState::Update(float deltaTime) {
    auto& distance = _porter.State().progressDistance;
    const float step = _porter.MovementSpeed() * deltaTime;
    if (_moveToWarehouse) {
        const float next = distance.Value() - step;
        if (next <= 0.0f) {
            distance.SetValue(0.0f);
            _porter.ChangeState(StateNames::Uploading);
            return;
        }
        distance.SetValue(next);
    } else {
        const float target = _porter.GetNextSourceNumber();
        const float next = distance.Value() + step;
        if (next >= target) {
            // Set to the stop exactly, because Configure compares progressDistance with the target
            // number for equality.
            distance.SetValue(target);
            _porter.ChangeState(_porter.isIdleOnWarehouse ? StateNames::Idle : StateNames::Downloading);
            return;
        }
        distance.SetValue(next);
    }
    StopSimulation();
}

void MovingPorterFsmState::Simulate() {
    if (_porter.State().simulatedTime.Value() <= 0.0f) {
        return;
    }
    const float distance = _porter.State().progressDistance.Value();
    const float left = _moveToWarehouse ? distance : _porter.GetNextSourceNumber() - distance;
    // The small extra time keeps rounding from leaving the carrier just short: one stop at speed
    // 0.5 needs 2.0001 s and steps 1.00005 stops, past the target.
    const float need = left / _porter.MovementSpeed() + 0.0001f;
    Update(CheckSimulationTime(need));
}

}  // namespace rf
