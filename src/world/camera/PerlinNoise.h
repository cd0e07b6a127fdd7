#pragma once

namespace rf {

// Smooth gradient noise in the range 0…1, the same for the same input on
// every run (no hidden random state).
class PerlinNoise {
public:
    static float Sample(float x, float y);
};

}  // namespace rf
