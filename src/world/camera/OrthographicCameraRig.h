#pragma once

#include "engine/scene/OrthographicCamera.h"
#include "world/camera/ICameraRig.h"

namespace rf {

// The scene's world camera seen as a camera rig. The camera has no parent,
// so its local and world positions are the same; it keeps x and y, while
// the depth and the tilts around x and y (which a flat view cannot show)
// are kept here so the helpers' deltas still add up.
class OrthographicCameraRig final : public ICameraRig {
public:
    explicit OrthographicCameraRig(OrthographicCamera& camera) : _camera(camera) {}

    Vec3f LocalPosition() const override { return WorldPosition(); }
    void SetLocalPosition(Vec3f position) override { SetWorldPosition(position); }
    Vec3f WorldPosition() const override {
        const Vec2 p = _camera.Position();
        return {p.x, p.y, _z};
    }
    void SetWorldPosition(Vec3f position) override {
        _camera.SetPosition({position.x, position.y});
        _z = position.z;
    }
    Vec3f LocalEulerAngles() const override { return {_tiltX, _tiltY, _camera.Rotation()}; }
    void SetLocalEulerAngles(Vec3f degrees) override {
        _tiltX = degrees.x;
        _tiltY = degrees.y;
        _camera.SetRotation(degrees.z);
    }

    float OrthographicSize() const override { return _camera.OrthographicSize(); }
    void SetOrthographicSize(float size) override { _camera.SetOrthographicSize(size); }
    Vec2 ScreenSize() const override {
        return {static_cast<float>(_camera.ScreenWidth()), static_cast<float>(_camera.ScreenHeight())};
    }
    Vec3f ScreenToWorld(Vec2 screen, float depth) const override {
        const Vec2 w = _camera.ScreenToWorld(screen);
        return {w.x, w.y, _z + depth};
    }

    OrthographicCamera& Camera() const { return _camera; }

private:
    OrthographicCamera& _camera;
    float _z = 0;
    float _tiltX = 0;
    float _tiltY = 0;
};

}  // namespace rf
