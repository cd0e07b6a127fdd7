/*
 * Builds the fixed price text colours and swaps opacity, with both turning fractions into bytes
 * through one helper.
 */
#include "screens/ColorManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rf {

namespace {
uint8_t Channel(float f) {
    // Clamping first keeps the cast within a byte; rounding turns 0.47 (119.85) into 120, where
    // truncation would give 119.
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color ColorManager::GetRedTextColor() {
    return FromFractions(1.0f, 0.13f, 0.13f);
}

Color ColorManager::GetBlueTextColor() {
    return FromFractions(0.0f, 0.3f, 0.47f);
}

Color ColorManager::GetBrownTextColor() {
    return FromFractions(0.34f, 0.12f, 0.0f);
}

Color ColorManager::FromFractions(float r, float g, float b, float a) {
    return {Channel(r), Channel(g), Channel(b), Channel(a)};
}

Color ColorManager::WithAlphaReplaced(Color color, float alpha) {
    color.a = Channel(alpha);
    return color;
}

}  // namespace rf
