/*
 * Turns a screen's proportions into an orthographic size, half the visible world height, at which
 * a chosen width spans the screen.
 */
#include "world/camera/CameraFit.h"

#include <cstdint>

namespace rf {

float CameraFit::FitWorldWidth(float worldWidth, float screenWidth, float screenHeight) {
    if (screenWidth <= 0) {
        return 0.0f;
    }
    return worldWidth * screenHeight / screenWidth * 0.5f;
}

float CameraFit::FitReferenceWidth(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) {
        return 0.0f;
    }
    // 64-bit so tall high-resolution screens cannot overflow the product.
    const int64_t units = static_cast<int64_t>(screenHeight) * kReferenceWidth / screenWidth;
    // The fraction is already gone: 1000 × 2001 pixels gives 2251, then 1125.5.
    return static_cast<float>(units) * 0.5f;
}

}  // namespace rf
