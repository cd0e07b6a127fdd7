#pragma once

#include <functional>

#include "world/camera/Vec3f.h"

namespace rf {

// Open ground a character may walk on: an axis-aligned rectangle in world
// units. Depth (z) is not part of it.
struct WalkableArea {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    constexpr bool Contains(Vec3f p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    // The nearest point inside; z is kept.
    constexpr Vec3f Clamp(Vec3f p) const {
        return {p.x < minX ? minX : (p.x > maxX ? maxX : p.x), p.y < minY ? minY : (p.y > maxY ? maxY : p.y), p.z};
    }
};

// Walks a character over open ground straight to its destination: it speeds
// up with its acceleration to its top speed, brakes so as to stop on the
// destination, calls back once on arrival and never leaves its walkable
// area. Positions are world units on the x/y plane; z rides along unchanged.
//
// Update allocates nothing; a destination's callback is stored in place
// when it is small (a lambda holding a pointer or two).
class WalkingAgent {
public:
    using ArrivalCallback = std::function<void()>;

    static constexpr float kDefaultSpeed = 1.5f;
    static constexpr float kDefaultAcceleration = 2.0f;
    // Closer than this to the destination counts as there.
    static constexpr float kDefaultStoppingDistance = 1e-4f;

    WalkingAgent() = default;
    WalkingAgent(const WalkingAgent&) = delete;
    WalkingAgent& operator=(const WalkingAgent&) = delete;

    // Starts walking on `area`; a position outside it moves to the nearest
    // point inside. Throws std::invalid_argument for an area whose minimum
    // lies above its maximum or that is not finite.
    void Enable(const WalkableArea& area);
    // Stands still and forgets the destination (its callback is not called).
    void Disable();
    bool IsEnabled() const { return _enabled; }
    const WalkableArea& Area() const { return _area; }

    // Puts the agent at `position` at once, standing, destination kept
    // (inside the area while enabled).
    void Warp(Vec3f position);

    // Heads for `target` (its nearest point inside the area) and calls
    // `onArrival` once when there. Replaces an earlier destination and its
    // callback, which is then never called; the current velocity is kept, so
    // renewing the destination every frame walks on smoothly. Ignored while
    // disabled: returns false.
    bool SetDestination(Vec3f target, ArrivalCallback onArrival = {});
    // Forgets the destination without calling back and stands still.
    void Stop();

    // One frame of `deltaTime` seconds.
    void Update(float deltaTime);

    Vec3f Position() const { return _position; }
    Vec3f Velocity() const { return _velocity; }
    Vec3f Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    // The unit vector of the current movement; zero while standing.
    Vec3f MovingDirection() const;
    float CurrentSpeed() const { return _velocity.Length(); }

    // Top speed in units per second and acceleration (also braking) in
    // units per second squared. Both must be positive and finite (else
    // std::invalid_argument).
    void SetSpeed(float speed);
    void SetAcceleration(float acceleration);
    float Speed() const { return _speed; }
    float Acceleration() const { return _acceleration; }
    // Non-negative and finite (else std::invalid_argument).
    void SetStoppingDistance(float distance);
    float StoppingDistance() const { return _stoppingDistance; }

private:
    void Arrive();

    WalkableArea _area;
    bool _enabled = false;
    Vec3f _position;
    Vec3f _velocity;
    Vec3f _destination;
    bool _hasDestination = false;
    ArrivalCallback _onArrival;
    float _speed = kDefaultSpeed;
    float _acceleration = kDefaultAcceleration;
    float _stoppingDistance = kDefaultStoppingDistance;
};

}  // namespace rf
