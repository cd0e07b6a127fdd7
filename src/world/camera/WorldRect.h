#pragma once

namespace rf {

// An axis-aligned rectangle in world units, given by its centre and size,
// such as the bounds of a background picture.
struct WorldRect {
    float centerX = 0, centerY = 0;
    float width = 0, height = 0;

    constexpr float Top() const { return centerY + 0.5f * height; }
    constexpr float Bottom() const { return centerY - 0.5f * height; }
};

}  // namespace rf
