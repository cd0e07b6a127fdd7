#pragma once

#include "world/camera/ICameraRig.h"

namespace rf {

// A self-contained camera: a local position below a parent that only
// translates, Euler angles, an orthographic size and a screen size. Serves
// headless runs and tests; the scene's camera node can replace it.
class CameraRig final : public ICameraRig {
public:
    CameraRig(float screenWidth, float screenHeight, float orthographicSize = 5.0f);

    Vec3f LocalPosition() const override { return _local; }
    void SetLocalPosition(Vec3f position) override { _local = position; }
    Vec3f WorldPosition() const override { return _parent + _local; }
    void SetWorldPosition(Vec3f position) override { _local = position - _parent; }
    Vec3f LocalEulerAngles() const override { return _euler; }
    void SetLocalEulerAngles(Vec3f degrees) override { _euler = degrees; }

    float OrthographicSize() const override { return _orthographicSize; }
    void SetOrthographicSize(float size) override { _orthographicSize = size; }
    Vec2 ScreenSize() const override { return _screen; }
    Vec3f ScreenToWorld(Vec2 screen, float depth) const override;

    void SetScreenSize(float width, float height) { _screen = {width, height}; }
    Vec3f ParentPosition() const { return _parent; }
    void SetParentPosition(Vec3f position) { _parent = position; }

private:
    Vec3f _parent;
    Vec3f _local;
    Vec3f _euler;
    float _orthographicSize;
    Vec2 _screen;
};

}  // namespace rf
