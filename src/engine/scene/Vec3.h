#pragma once

namespace rf {

// A node's local position: x and y on the plane, z its draw depth (farther
// away is larger and is drawn first).
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

}  // namespace rf
