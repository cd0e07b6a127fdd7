#pragma once

#include "world/camera/ICameraRig.h"

namespace rf {

// Shakes the camera for a moment (a finished rocket stage). Works by
// deltas of its own offsets, so it adds to whatever else moves the camera.
class CameraShake {
public:
    explicit CameraShake(ICameraRig& camera) : _camera(camera) {}
    CameraShake(const CameraShake&) = delete;
    CameraShake& operator=(const CameraShake&) = delete;

    float TraumaExponent = 1.0f;
    // Degrees.
    Vec3f MaximumAngularShake{5, 5, 5};
    // World units.
    Vec3f MaximumTranslationShake{0.75f, 0.75f, 0.75f};

    // Trauma ← clamp(trauma + stress, 0, 1); one unit lasts one second.
    void InduceStress(float Stress);
    void Update(float dt);

    float Trauma() const { return _trauma; }
    bool IsShaking() const { return _trauma > 0 || !_lastPosition.IsZero() || !_lastRotation.IsZero(); }
    Vec3f LastPosition() const { return _lastPosition; }
    Vec3f LastRotation() const { return _lastRotation; }

private:
    float Noise(int channel) const;

    ICameraRig& _camera;
    float _trauma = 0;
    // Game time of the noise, advanced by Update.
    float _time = 0;
    Vec3f _lastPosition;
    Vec3f _lastRotation;
};

}  // namespace rf
