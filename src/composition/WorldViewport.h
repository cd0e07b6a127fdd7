#pragma once

#include "engine/scene/Affine2.h"
#include "engine/scene/OrthographicCamera.h"

namespace rf {

// The world camera as the frame's procedural drawing reads it: the view
// without its tilt (the drawing tilts the whole picture about the screen's
// centre instead, see Tilt), world-to-pixel conversion and the band of
// world heights on screen.
class WorldViewport {
public:
    explicit WorldViewport(const OrthographicCamera& camera) : _camera(camera), _tilt(camera.Rotation()) {
        _camera.SetRotation(0.0f);
    }

    float PixelsPerUnit() const { return _camera.PixelsPerUnit(); }
    Vec2 WorldToScreen(Vec2 world) const { return _camera.WorldToScreen(world); }
    // A tilted view shows a little more above and below; the margin covers
    // the shake's few degrees.
    float ViewTop() const { return _camera.Position().y + _camera.OrthographicSize() * Margin(); }
    float ViewBottom() const { return _camera.Position().y - _camera.OrthographicSize() * Margin(); }

    // Pixels of the untilted view to pixels of the tilted one.
    Affine2 Tilt() const {
        const float cx = static_cast<float>(_camera.ScreenWidth()) * 0.5f;
        const float cy = static_cast<float>(_camera.ScreenHeight()) * 0.5f;
        // The camera's turn mirrored by the flip of y between world and
        // screen: the same angle, taken in pixel space.
        return Affine2::Translation(cx, cy) * Affine2::Rotation(_tilt) * Affine2::Translation(-cx, -cy);
    }
    bool IsTilted() const { return _tilt != 0.0f; }

private:
    float Margin() const { return _tilt != 0.0f ? 1.2f : 1.0f; }

    OrthographicCamera _camera;
    float _tilt;
};

}  // namespace rf
