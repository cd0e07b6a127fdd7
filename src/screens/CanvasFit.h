#pragma once

#include <algorithm>

#include "engine/render/IRenderer.h"

namespace rf {

// The scale that keeps a piece laid out for `needed` canvas units inside a
// canvas of `canvas` units: 1 while it fits, less when a larger screen scale
// leaves fewer units than it needs.
inline float CanvasFit(Vec2 canvas, Vec2 needed) {
    float fit = 1.0f;
    if (needed.x > 0.0f) fit = std::min(fit, canvas.x / needed.x);
    if (needed.y > 0.0f) fit = std::min(fit, canvas.y / needed.y);
    return fit;
}

}  // namespace rf
