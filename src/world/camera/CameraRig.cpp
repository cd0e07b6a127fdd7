/*
 * Keeps the camera's state in plain fields and maps screen pixels to world points through its
 * size, z rotation and position.
 */
#include "world/camera/CameraRig.h"

#include <cmath>
#include <numbers>

namespace rf {

CameraRig::CameraRig(float screenWidth, float screenHeight, float orthographicSize)
    : _orthographicSize(orthographicSize), _screen{screenWidth, screenHeight} {}

Vec3f CameraRig::ScreenToWorld(Vec2 screen, float depth) const {
    if (_screen.y <= 0) {
        return WorldPosition();
    }
    // The size is half the visible height: 5 on 1000 pixels gives 0.01 units per pixel.
    const float unitsPerPixel = 2.0f * _orthographicSize / _screen.y;
    // Camera space: right and up from the screen centre.
    const float cx = (screen.x - 0.5f * _screen.x) * unitsPerPixel;
    // Subtracted the other way round from x, because screen y grows downwards.
    const float cy = (0.5f * _screen.y - screen.y) * unitsPerPixel;
    const float radians = _euler.z * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec3f origin = WorldPosition();
    return {origin.x + cx * c - cy * s, origin.y + cx * s + cy * c, origin.z + depth};
}

}  // namespace rf
