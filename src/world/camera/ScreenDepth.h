#pragma once

#include "world/camera/ICameraRig.h"

namespace rf {

// How a movement on the screen becomes a movement in the world: both screen
// points are projected through the camera onto the plane `Distance` units in
// front of it, and the difference is the world movement.
struct ScreenDepth {
    float Distance = 0.0f;

    Vec3f ConvertDelta(const ICameraRig& camera, Vec2 from, Vec2 to) const {
        return camera.ScreenToWorld(to, Distance) - camera.ScreenToWorld(from, Distance);
    }
};

}  // namespace rf
