#pragma once

namespace rf {

// Orthographic sizes that make a given world width fill the screen's width.
struct CameraFit {
    // The world's own width: worldWidth × height ÷ width × 0.5. Zero for a
    // screen without width.
    static float FitWorldWidth(float worldWidth, float screenWidth, float screenHeight);

    // The loading screen's fit of the 1125-unit reference width, with the
    // integer division it has always used: ((height × 1125) div width) × 0.5.
    // Zero for a screen without width.
    static constexpr int kReferenceWidth = 1125;
    static float FitReferenceWidth(int screenWidth, int screenHeight);
};

}  // namespace rf
