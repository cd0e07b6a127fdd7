#pragma once

#include "screens/IRectTarget.h"

namespace rf {

// Shrinks a rectangle uniformly when it is shorter than the height it was
// laid out for; a taller one keeps scale 1. It waits one frame after its
// first (so the layout has settled), then scales once.
class ScaleToFitHeight {
public:
    static constexpr float kDefaultHeightToFit = 1150.0f;

    explicit ScaleToFitHeight(IRectTarget& rect) : _rect(rect) {}

    // Call once per frame.
    void Update();
    bool Done() const { return _frames > 1; }

    float HeightToFit = kDefaultHeightToFit;

private:
    IRectTarget& _rect;
    int _frames = 0;
};

}  // namespace rf
