/*
 * Works out the pixel rectangle of the centred column, treating output sizes below 1 as 1.
 */
#include "engine/scene/Stage.h"

#include <algorithm>
#include <cmath>

namespace rf {

RectI Stage::In(int width, int height, float maxAspect) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!(maxAspect > 0.0f)) return {0, 0, width, height};
    // At the default aspect a height of 975 gives 450, so a window 1000 wide gets a column from x
    // 275.
    const int column = static_cast<int>(std::lround(static_cast<double>(height) * maxAspect));
    if (column >= width) return {0, 0, width, height};
    const int w = std::max(column, 1);
    return {(width - w) / 2, 0, w, height};
}

}  // namespace rf
