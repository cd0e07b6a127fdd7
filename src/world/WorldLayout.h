#pragma once

#include "engine/scene/OrthographicCamera.h"
#include "world/camera/WorldRect.h"

namespace rf {

// An axis-aligned area of the world (y up).
struct LayoutRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float Top() const { return bottom + height; }
    float Right() const { return left + width; }
    float CenterY() const { return bottom + height * 0.5f; }
};

// Where the parts of the world's column stand, in world units with y up and
// x = 0 in the middle: the sky over the rocket yard at the top, the
// warehouse below it, then the lines one under the other with the lift's
// shaft on the right, and the ground under the last line.
class WorldLayout {
public:
    // 1125 reference pixels at 100 pixels a unit fill the screen's width.
    static constexpr float kWorldWidth = 11.25f;
    static constexpr float kLeft = -kWorldWidth * 0.5f;
    static constexpr float kLineStep = 4.885f;
    static constexpr float kLineTop = -6.25f;
    static constexpr float kSkyTop = 16.0f;
    // The yard's ground, which is also the warehouse's roof.
    static constexpr float kYardGround = 2.2f;
    static constexpr float kYardGroundDepth = 0.8f;
    // The lift's shaft and its home stop (the warehouse level).
    static constexpr float kShaftX = 4.428f;
    static constexpr float kShaftHalfWidth = 0.85f;
    static constexpr float kShaftTop = -0.388f;
    static constexpr float kCabinHeight = 2.9f;
    static constexpr float kUndergroundDepth = 3.0f;

    // The centre height of line `id`'s row.
    static float LineY(int id) { return static_cast<float>(id) * -kLineStep + kLineTop; }
    static LayoutRect LineBackground(int id) {
        return {kLeft, LineY(id) - kLineStep * 0.5f, kWorldWidth, kLineStep};
    }
    // The topmost background.
    static LayoutRect Sky() { return {kLeft, kYardGround, kWorldWidth, kSkyTop - kYardGround}; }
    static LayoutRect Warehouse() {
        const float bottom = LineBackground(0).Top();
        return {kLeft, bottom, kWorldWidth, kYardGround - bottom};
    }
    // The sign on the warehouse's back wall; tapping it opens the
    // warehouse's upgrade.
    static LayoutRect WarehouseSign() {
        return {-1.6f - 2.2f, kYardGround - 0.55f - 0.85f, 4.4f, 0.85f};
    }
    // The bottommost background: the ground under `lineCount` lines.
    static LayoutRect Underground(int lineCount) {
        const float top = lineCount > 0 ? LineBackground(lineCount - 1).bottom : Warehouse().bottom;
        return {kLeft, top - kUndergroundDepth, kWorldWidth, kUndergroundDepth};
    }
    // The lift cabin's centre after `floors` floors from the warehouse.
    static float CabinY(float floors) { return kShaftTop - kLineStep * floors; }

    // Half the visible height when kWorldWidth fills the screen's width.
    static float OrthographicSize(int screenWidth, int screenHeight) {
        return OrthographicCamera::SizeToFitWidth(kWorldWidth, screenWidth, screenHeight);
    }
    // The outer backgrounds the camera's scroll range is taken from (the
    // sky, and the ground under the last line), as picture bounds.
    static WorldRect FirstBackground() { return ToPictureBounds(Sky()); }
    static WorldRect LastBackground(int lineCount) { return ToPictureBounds(Underground(lineCount)); }
    static WorldRect ToPictureBounds(const LayoutRect& r) {
        return {r.left + r.width * 0.5f, r.CenterY(), r.width, r.height};
    }
};

}  // namespace rf
