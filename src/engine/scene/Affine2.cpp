/*
 * Builds, inverts, measures and composes 2D affine maps, treating (a, b) and (c, d) as the images
 * of the unit axes.
 */
#include "engine/scene/Affine2.h"

#include <cmath>
#include <numbers>

namespace rf {

Affine2 Affine2::Rotation(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine2 Affine2::TRS(float x, float y, float degrees, float sx, float sy) {
    if (degrees == 0.0f) {
        return {sx, 0, 0, sy, x, y};
    }
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scale multiplies whole columns because it acts before the rotation.
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

Affine2 Affine2::Inverse() const {
    const float det = Determinant();
    // An overflowed or NaN determinant also yields the identity.
    if (det == 0.0f || !std::isfinite(det)) {
        return {};
    }
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted linear part, so r.a to r.d must be set first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

float Affine2::ScaleY() const {
    return std::hypot(c, d);
}
float Affine2::ScaleX() const {
    return std::hypot(a, b);
}

Affine2 operator*(const Affine2& l, const Affine2& r) {
    // The right offset passes through the left linear part: scale 2 times translation 3 gives 6,
    // swapped 3.
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

}  // namespace rf
