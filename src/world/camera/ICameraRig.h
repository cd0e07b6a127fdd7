#pragma once

#include "engine/render/IRenderer.h"
#include "world/camera/Vec3f.h"

namespace rf {

// The camera object that the camera helpers steer: a transform below some
// parent, and an orthographic projection onto the screen. The plain
// `CameraRig` implements it on its own; the scene's camera node can be
// adapted to it.
//
// World y points up (the rocket yard is above the lines); screen pixels have
// their origin top left with y down, as the platform reports them.
class ICameraRig {
public:
    virtual ~ICameraRig() = default;

    virtual Vec3f LocalPosition() const = 0;
    virtual void SetLocalPosition(Vec3f position) = 0;
    virtual Vec3f WorldPosition() const = 0;
    virtual void SetWorldPosition(Vec3f position) = 0;
    // Degrees; a 2D view shows only the rotation around z.
    virtual Vec3f LocalEulerAngles() const = 0;
    virtual void SetLocalEulerAngles(Vec3f degrees) = 0;

    // Half the visible world height.
    virtual float OrthographicSize() const = 0;
    virtual void SetOrthographicSize(float size) = 0;
    // The screen the camera draws to, in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // The world point under a screen pixel, `depth` units in front of the
    // camera (an orthographic view ignores the depth except for z).
    virtual Vec3f ScreenToWorld(Vec2 screen, float depth) const = 0;
};

}  // namespace rf
