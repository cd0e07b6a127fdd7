#pragma once

#include "engine/render/IRenderer.h"
#include "engine/scene/OrthographicCamera.h"

namespace rf {

struct GameInput;

// A plain stand-in for the drag camera of the world: one finger drags the
// world up and down, the wheel scrolls, and the camera stays inside its
// scroll range. A press that ends where it began is a tap.
class WorldCamera {
public:
    static constexpr float kWheelStep = 1.5f;
    // A press that moves less than this many pixels stays a tap.
    static constexpr float kTapSlop = 12.0f;

    // Fits the world's width to the screen and keeps the range.
    void SetScreen(int widthPixels, int heightPixels);
    void SetLimits(float bottom, float top);
    void SetY(float y);

    // Takes the frame's pointers and wheel. Returns true and the tap's
    // world position when a tap ended this frame.
    bool HandleInput(const GameInput& input, Vec2& tapWorld);

    float Y() const { return _y; }
    float OrthographicSize() const { return _camera.OrthographicSize(); }
    float PixelsPerUnit() const { return _camera.PixelsPerUnit(); }
    // The engine camera this one steers (views and the drag camera to come
    // read it).
    const OrthographicCamera& Camera() const { return _camera; }
    float Bottom() const { return _bottom; }
    float Top() const { return _top; }

    Vec2 WorldToScreen(Vec2 world) const { return _camera.WorldToScreen(world); }
    Vec2 ScreenToWorld(Vec2 screen) const { return _camera.ScreenToWorld(screen); }
    // The band of world heights on screen.
    float ViewTop() const { return _y + OrthographicSize(); }
    float ViewBottom() const { return _y - OrthographicSize(); }

private:
    void Clamp();

    OrthographicCamera _camera;
    float _y = 0.0f;
    float _bottom = 0.0f;
    float _top = 0.0f;

    bool _pressed = false;
    int _finger = -1;
    Vec2 _pressStart;
    Vec2 _last;
    bool _dragging = false;
};

}  // namespace rf
