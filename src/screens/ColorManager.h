#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// The shared text colours of prices.
class ColorManager {
public:
    // Prices the player cannot pay.
    static Color GetRedTextColor();
    // Prices the player can pay, in the world views.
    static Color GetBlueTextColor();
    static Color GetBrownTextColor();

    // A colour from fractions 0 to 1 (rounded to the nearest step, clamped).
    static Color FromFractions(float r, float g, float b, float a = 1.0f);
    // The same colour with its opacity replaced (not multiplied).
    static Color WithAlphaReplaced(Color color, float alpha);
};

}  // namespace rf
