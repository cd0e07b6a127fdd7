/*
 * Moves an agent in a straight line across a rectangle by steering its velocity each frame. Enable
 * must come before SetDestination, which is refused otherwise; Update then speeds up, brakes and
 * steps until Arrive snaps to the goal and fires the callback. Position and destination are both
 * clamped to the area.
 */
#include "world/agents/WalkingAgent.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace rf {

namespace {

// Below this the agent counts as standing.
constexpr float kStandingSpeed = 1e-5f;

bool IsFinite(float v) {
    return std::isfinite(v);
}

Vec3f Flat(Vec3f v) {
    return {v.x, v.y, 0.0f};
}

}  // namespace

void WalkingAgent::Enable(const WalkableArea& area) {
    // All checks come before the first assignment, so a throw leaves the agent as it was.
    if (!IsFinite(area.minX) || !IsFinite(area.minY) || !IsFinite(area.maxX) || !IsFinite(area.maxY)) {
        throw std::invalid_argument("walkable area is not finite");
    }
    if (area.minX > area.maxX || area.minY > area.maxY) {
        throw std::invalid_argument("walkable area has its minimum above its maximum");
    }
    _area = area;
    _enabled = true;
    _position = _area.Clamp(_position);
    // True only when an already enabled agent gets a new area, since Disable drops the
    // destination.
    if (_hasDestination) {
        _destination = _area.Clamp(_destination);
    }
}

void WalkingAgent::Disable() {
    _enabled = false;
    Stop();
}

void WalkingAgent::Warp(Vec3f position) {
    _position = _enabled ? _area.Clamp(position) : position;
    _velocity = {};
}

bool WalkingAgent::SetDestination(Vec3f target, ArrivalCallback onArrival) {
    if (!_enabled) {
        return false;
    }
    _destination = _area.Clamp(Vec3f{target.x, target.y, _position.z});
    _hasDestination = true;
    _onArrival = std::move(onArrival);
    return true;
}

void WalkingAgent::Stop() {
    _hasDestination = false;
    _onArrival = nullptr;
    _velocity = {};
}

Vec3f WalkingAgent::MovingDirection() const {
    const float speed = _velocity.Length();
    if (speed < kStandingSpeed) {
        return {};
    }
    return _velocity * (1.0f / speed);
}

void WalkingAgent::SetSpeed(float speed) {
    if (!IsFinite(speed) || speed <= 0.0f) {
        throw std::invalid_argument("walking speed must be positive and finite");
    }
    _speed = speed;
}

void WalkingAgent::SetAcceleration(float acceleration) {
    if (!IsFinite(acceleration) || acceleration <= 0.0f) {
        throw std::invalid_argument("walking acceleration must be positive and finite");
    }
    _acceleration = acceleration;
}

void WalkingAgent::SetStoppingDistance(float distance) {
    if (!IsFinite(distance) || distance < 0.0f) {
        throw std::invalid_argument("stopping distance must be non-negative and finite");
    }
    _stoppingDistance = distance;
}

void WalkingAgent::Update(float deltaTime) {
    // The negated comparison also rejects a NaN deltaTime.
    if (!_enabled || !_hasDestination || !(deltaTime > 0.0f)) {
        return;
    }
    const Vec3f toTarget = Flat(_destination - _position);
    const float distance = toTarget.Length();
    // The stopping distance is never negative, so a distance of 0 ends here and the division below
    // stays defined.
    if (distance <= _stoppingDistance) {
        Arrive();
        return;
    }
    const Vec3f heading = toTarget * (1.0f / distance);

    // The fastest speed from which braking by `acceleration` frame after
    // frame still stops on the destination (the frame-stepped form of
    // sqrt(2 a d), so the last step lands there nearly at rest).
    const float halfBrake = 0.5f * _acceleration * deltaTime;
    // With acceleration 2, a frame of 0.1 s and 0.25 units to go, halfBrake is 0.1 and the limit
    // is sqrt(0.01 + 1) - 0.1, about 0.9.
    const float brakingSpeed = std::sqrt(halfBrake * halfBrake + 2.0f * _acceleration * distance) - halfBrake;
    const Vec3f desired = heading * (brakingSpeed < _speed ? brakingSpeed : _speed);
    Vec3f change = desired - _velocity;
    const float changeLength = change.Length();
    const float maxChange = _acceleration * deltaTime;
    // Limits the length of the whole change, so speeding up, braking and turning share one
    // acceleration.
    if (changeLength > maxChange) {
        change = change * (maxChange / changeLength);
    }
    _velocity += change;

    const Vec3f step = _velocity * deltaTime;
    // Reaching (or passing) the destination within this frame lands on it.
    const float along = step.x * heading.x + step.y * heading.y;
    // Measured along the heading, so sideways speed left from an earlier destination does not
    // count as progress.
    if (along >= distance) {
        Arrive();
        return;
    }
    // Velocity kept from an earlier destination can carry a step over the edge.
    _position = _area.Clamp(_position + step);
}

void WalkingAgent::Arrive() {
    _position = {_destination.x, _destination.y, _position.z};
    _velocity = {};
    _hasDestination = false;
    // The callback may send the agent on at once.
    ArrivalCallback onArrival = std::move(_onArrival);
    // A moved-from std::function is in an unspecified state, so it is emptied before the callback
    // can set a new one.
    _onArrival = nullptr;
    if (onArrival) {
        onArrival();
    }
}

}  // namespace rf
