#pragma once

#include "screens/IAlphaTarget.h"
#include "screens/IScaleTarget.h"

namespace rf {

// A canvas group that is only its values, for a view that draws itself
// (and for tests, which read the values back).
struct ValueAlphaTarget final : IAlphaTarget {
    float alpha = 0.0f;
    bool blocks = false;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    bool BlocksRaycasts() const override { return blocks; }
    void SetBlocksRaycasts(bool b) override { blocks = b; }
};

// A scale that is only its value.
struct ValueScaleTarget final : IScaleTarget {
    float scale = 1.0f;
    float Scale() const override { return scale; }
    void SetScale(float s) override { scale = s; }
};

}  // namespace rf
