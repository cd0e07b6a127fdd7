#pragma once

namespace rf {

// A view whose local scale a transition drives, the same on all three axes.
class IScaleTarget {
public:
    virtual ~IScaleTarget() = default;
    virtual float Scale() const = 0;
    virtual void SetScale(float uniformScale) = 0;
};

}  // namespace rf
