/*
 * Stress raises a trauma value, and each Update turns it into noise offsets for the camera's
 * position and angles, then drains it by the elapsed time. The offsets last applied are
 * remembered, so the next frame can replace them and the end of a shake can take them out.
 */
#include "world/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Motion.h"
#include "world/camera/PerlinNoise.h"

namespace rf {

namespace {
// Noise samples per second along the time axis.
constexpr float kNoiseSpeed = 25.0f;
}  // namespace

void CameraShake::InduceStress(float Stress) {
    // Reduced motion: the camera stays still.
    if (Motion::Reduced()) return;
    _trauma = std::clamp(_trauma + Stress, 0.0f, 1.0f);
}

float CameraShake::Noise(int channel) const {
    // Maps a sample of 0.5 to no movement, so the shake swings both ways. Each axis passes its own
    // channel.
    return 2.0f * PerlinNoise::Sample(static_cast<float>(channel), kNoiseSpeed * _time) - 1.0f;
}

void CameraShake::Update(float dt) {
    dt = std::max(dt, 0.0f);
    _time += dt;
    // Switched on mid-shake, the camera settles at once.
    if (Motion::Reduced()) _trauma = 0;
    // The test for zero matters with an exponent of 0, where pow would return 1 and the shake
    // would never end.
    const float s = _trauma > 0 ? std::pow(_trauma, TraumaExponent) : 0.0f;
    if (s > 0) {
        const Vec3f offset{s * MaximumTranslationShake.x * Noise(0), s * MaximumTranslationShake.y * Noise(1),
                           s * MaximumTranslationShake.z * Noise(2)};
        const Vec3f rotation{s * MaximumAngularShake.x * Noise(3), s * MaximumAngularShake.y * Noise(4),
                             s * MaximumAngularShake.z * Noise(5)};
        // Adds only the change: going from 0.2 to 0.3 moves the camera by 0.1.
        _camera.SetLocalPosition(_camera.LocalPosition() + (offset - _lastPosition));
        _camera.SetLocalEulerAngles(_camera.LocalEulerAngles() + (rotation - _lastRotation));
        _lastPosition = offset;
        _lastRotation = rotation;
        _trauma = std::clamp(_trauma - dt, 0.0f, 1.0f);
    } else if (!_lastPosition.IsZero() || !_lastRotation.IsZero()) {
        _camera.SetLocalPosition(_camera.LocalPosition() - _lastPosition);
        _camera.SetLocalEulerAngles(_camera.LocalEulerAngles() - _lastRotation);
        _lastPosition = {};
        _lastRotation = {};
    }
}

}  // namespace rf
