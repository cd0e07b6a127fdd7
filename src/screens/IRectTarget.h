#pragma once

namespace rf {

// The rectangle of a screen element as the widgets drive it: its size, its
// local position and its uniform local scale. The scene's nodes satisfy it
// through an adapter.
class IRectTarget {
public:
    virtual ~IRectTarget() = default;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // Changes the width only; the height stays.
    virtual void SetWidth(float width) = 0;
    virtual float LocalX() const = 0;
    virtual float LocalY() const = 0;
    virtual void SetLocalPosition(float x, float y, float z) = 0;
    virtual void SetScale(float uniformScale) = 0;
};

}  // namespace rf
