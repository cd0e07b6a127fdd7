#pragma once

#include <cmath>

namespace rf {

// A world-space position, movement or set of Euler angles (degrees).
struct Vec3f {
    float x = 0, y = 0, z = 0;

    constexpr Vec3f operator+(Vec3f o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3f operator-(Vec3f o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3f operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vec3f& operator+=(Vec3f o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3f& operator-=(Vec3f o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3f&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr bool IsZero() const { return x == 0 && y == 0 && z == 0; }

    // Linear interpolation with t clamped to 0…1.
    static constexpr Vec3f Lerp(Vec3f a, Vec3f b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
};

// Linear interpolation with t clamped to 0…1.
constexpr float LerpClamped(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

}  // namespace rf
