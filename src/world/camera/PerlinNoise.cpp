#include "world/camera/PerlinNoise.h"

#include <algorithm>

#include <stb/stb_perlin.h>

namespace rf {

float PerlinNoise::Sample(float x, float y) {
    // A slice off the integer lattice in z, so integer x and y still vary.
    const float n = stb_perlin_noise3(x, y, 0.5f, 0, 0, 0);
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

}  // namespace rf
