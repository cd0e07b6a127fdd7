#pragma once

#include "engine/render/IRenderer.h"
#include "engine/scene/Affine2.h"

namespace rf {

// The world camera: it looks at `Position`, shows `OrthographicSize` world
// units above and below it, and keeps the aspect of the screen. World y
// points up; screen pixels have their origin top left with y down.
class OrthographicCamera {
public:
    // The orthographic size at which exactly `worldWidth` units fill the
    // screen's width.
    static float SizeToFitWidth(float worldWidth, int screenWidth, int screenHeight);

    Vec2 Position() const { return _position; }
    void SetPosition(Vec2 position) { _position = position; }
    // Degrees around the view axis (a shake tilts the view).
    float Rotation() const { return _rotation; }
    void SetRotation(float degrees) { _rotation = degrees; }
    float OrthographicSize() const { return _size; }
    // A size that is not positive and finite is ignored.
    void SetOrthographicSize(float size);
    // The view's size in pixels; it may stand anywhere in the output
    // (the game's column on a wide window).
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // A screen of no pixels counts as one pixel, so nothing divides by zero.
    // The view fills the output from its top left corner.
    void SetScreenSize(int width, int height);
    // The view in output pixels.
    void SetViewport(RectI viewport);
    RectI Viewport() const { return {_originX, _originY, _screenWidth, _screenHeight}; }

    float PixelsPerUnit() const { return static_cast<float>(_screenHeight) / (2.0f * _size); }
    float VisibleWidth() const {
        return 2.0f * _size * static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight);
    }
    float VisibleHeight() const { return 2.0f * _size; }

    Affine2 WorldToScreenMatrix() const;
    Vec2 WorldToScreen(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }
    Vec2 ScreenToWorld(Vec2 screen) const { return WorldToScreenMatrix().Inverse().Apply(screen); }
    // 0…1 on each axis across the view, y up (0 at the bottom edge).
    Vec2 WorldToViewport(Vec2 world) const;

private:
    Vec2 _position;
    float _rotation = 0;
    float _size = 5.0f;
    int _screenWidth = 1;
    int _screenHeight = 1;
    int _originX = 0;
    int _originY = 0;
};

}  // namespace rf
