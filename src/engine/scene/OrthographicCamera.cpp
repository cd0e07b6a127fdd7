/*
 * Builds the transform from world units to output pixels from the camera's position, rotation,
 * size and viewport. The setters keep the size positive and the viewport at least one pixel each
 * way, which the divisions here rely on.
 */
#include "engine/scene/OrthographicCamera.h"

#include <cmath>

namespace rf {

float OrthographicCamera::SizeToFitWidth(float worldWidth, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return worldWidth * 0.5f;
    }
    // Half the height that keeps the screen's aspect: 10 units on 1000x2000 pixels give 10 * 2000
    // / 1000 * 0.5 = 10.
    return worldWidth * static_cast<float>(screenHeight) / static_cast<float>(screenWidth) * 0.5f;
}

void OrthographicCamera::SetOrthographicSize(float size) {
    if (size > 0.0f && std::isfinite(size)) {
        _size = size;
    }
}

void OrthographicCamera::SetScreenSize(int width, int height) {
    SetViewport({0, 0, width, height});
}

void OrthographicCamera::SetViewport(RectI viewport) {
    _originX = viewport.x;
    _originY = viewport.y;
    _screenWidth = viewport.w > 0 ? viewport.w : 1;
    _screenHeight = viewport.h > 0 ? viewport.h : 1;
}

Affine2 OrthographicCamera::WorldToScreenMatrix() const {
    const float ppu = PixelsPerUnit();
    // The rightmost factor applies first: the camera's position moves to the origin, then its
    // rotation is undone.
    const Affine2 view = Affine2::Rotation(-_rotation) * Affine2::Translation(-_position.x, -_position.y);
    return Affine2::Translation(static_cast<float>(_originX) + static_cast<float>(_screenWidth) * 0.5f,
                                static_cast<float>(_originY) + static_cast<float>(_screenHeight) * 0.5f) *
           Affine2::Scale(ppu, -ppu) * view;
}

Vec2 OrthographicCamera::WorldToViewport(Vec2 world) const {
    const Vec2 s = WorldToScreen(world);
    return {(s.x - static_cast<float>(_originX)) / static_cast<float>(_screenWidth),
            1.0f - (s.y - static_cast<float>(_originY)) / static_cast<float>(_screenHeight)};
}

}  // namespace rf
