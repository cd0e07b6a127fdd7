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
    static LayoutRect LineBackground(int id) { return {kLeft, LineY(id) - kLineStep * 0.5f, kWorldWidth, kLineStep}; }
    // The topmost background.
    static LayoutRect Sky() { return {kLeft, kYardGround, kWorldWidth, kSkyTop - kYardGround}; }
    static LayoutRect Warehouse() {
        const float bottom = LineBackground(0).Top();
        return {kLeft, bottom, kWorldWidth, kYardGround - bottom};
    }
    // The sign on the warehouse's back wall; tapping it opens the
    // warehouse's upgrade.
    static LayoutRect WarehouseSign() { return {-1.6f - 2.2f, kYardGround - 0.55f - 0.85f, 4.4f, 0.85f}; }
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

    // Transport: the warehouse's floor, the delivery men's walk over the
    // yard (from the rocket's side at distance 0 to the warehouse's hatch at
    // distance 1), and the sorting layers of the transport's pictures.
    static constexpr float kWarehouseFloor = kShaftTop - kCabinHeight * 0.5f;
    static constexpr float kDeliveryWalkRocketX = -1.35f;
    static constexpr float kDeliveryWalkWarehouseX = 2.35f;
    static constexpr float kDeliveryWalkY = kYardGround + 0.3f;
    static constexpr int kWarehouseSortingLayer = 10;
    static constexpr int kShaftSortingLayer = 20;
    static constexpr int kDeliveryMenSortingLayer = 30;
};

// The rocket yard: the ground band above the warehouse roof where the rocket
// stands and the minions walk (y grows away from the viewer), and the rocket.
struct YardLayout {
    // Minions walk between these heights; beyond the screen's edges on x so
    // that leaving walks off the picture.
    static constexpr float kWalkBottom = WorldLayout::kYardGround + 0.3f;
    static constexpr float kWalkTop = WorldLayout::kYardGround + 1.45f;
    static constexpr float kWalkHalfWidth = 6.6f;
    // Leaving minions head for x = +-kExitX (off screen).
    static constexpr float kExitX = 6.0f;
    // The foot of the rocket on its pad, and the rocket's body width.
    static constexpr float kRocketX = -2.45f;
    static constexpr float kRocketBase = WorldLayout::kYardGround + 1.25f;
    static constexpr float kRocketBodyWidth = 1.5f;
    // Where the minions pour out: the delivery men unload here.
    static constexpr float kSpawnX = WorldLayout::kDeliveryWalkRocketX;
    static constexpr float kSpawnY = WorldLayout::kYardGround + 0.55f;
    // The builder's feet: on the far side of the rocket from the delivery
    // men's walk, whose loads would cover his head.
    static constexpr float kBuilderX = -4.1f;
    static constexpr float kBuilderY = WorldLayout::kYardGround + 1.15f;
    // The sky and ground draw under everything; the rocket, the builder and
    // the minions share one layer and overlap by depth.
    static constexpr int kBackdropSortingLayer = -20;
    static constexpr int kYardSortingLayer = 25;
};

}  // namespace rf
