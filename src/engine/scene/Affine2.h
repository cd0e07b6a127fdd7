#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty). Node transforms,
// the camera's world-to-pixel map and the canvas map are all of this kind.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise in a y-up space.
    static Affine2 Rotation(float degrees);
    // Translation · rotation · scale, the order a node applies them.
    static Affine2 TRS(float x, float y, float degrees, float sx, float sy);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (a direction or a size).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // The identity when the map is singular, so a node scaled to zero is
    // simply never hit.
    Affine2 Inverse() const;
    // Length of the image of a unit vector along y (how tall one unit is).
    float ScaleY() const;
    float ScaleX() const;
};

// (lhs · rhs)(p) = lhs(rhs(p)).
Affine2 operator*(const Affine2& lhs, const Affine2& rhs);

}  // namespace rf
