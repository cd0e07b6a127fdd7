/*
 * Feeds hand-made pointer and wheel input to a WorldCamera and checks its height, its coordinate
 * conversions and the taps it reports, then checks the scroll limits WorldLayout derives. The
 * camera keeps a press between calls, so the order of Down, Move and Up within a test matters.
 */
#include <gtest/gtest.h>

#include "composition/GameInput.h"
#include "composition/WorldCamera.h"
#include "composition/WorldLayout.h"

namespace rf {
namespace {

// 450 × 975 pixels: 40 pixels a unit, half a view of 12.1875 units.
struct CameraFixture : ::testing::Test {
    WorldCamera camera;
    GameInput input;
    Vec2 tap;

    void SetUp() override {
        camera.SetScreen(450, 975);
        camera.SetLimits(-50.0f, 0.0f);
        camera.SetY(-10.0f);
    }
    // Sends one event per call: the old input is cleared first, or earlier events would be handled
    // again. The result is HandleInput's, true when a tap was completed, with its world position
    // left in `tap`.
    bool Pointer(PointerInput::Phase phase, float x, float y, int finger = 0) {
        input.Clear();
        input.pointers.push_back({phase, finger, x, y});
        return camera.HandleInput(input, tap);
    }
};

TEST_F(CameraFixture, FitsTheWorldWidthToTheScreen) {
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 40.0f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 12.1875f);
    const Vec2 centre = camera.WorldToScreen({0.0f, -10.0f});
    EXPECT_FLOAT_EQ(centre.x, 225.0f);
    EXPECT_FLOAT_EQ(centre.y, 487.5f);
    const Vec2 back = camera.ScreenToWorld(camera.WorldToScreen({3.0f, -4.0f}));
    EXPECT_NEAR(back.x, 3.0f, 1e-4f);
    EXPECT_NEAR(back.y, -4.0f, 1e-4f);
}

// The finger goes up 200 pixels, at 40 pixels a unit that is 5 units, so the camera goes from -10
// to -15.
TEST_F(CameraFixture, DraggingUpMovesTheViewDownTheColumn) {
    Pointer(PointerInput::Phase::Down, 200, 600);
    Pointer(PointerInput::Phase::Move, 200, 400);
    EXPECT_FLOAT_EQ(camera.Y(), -15.0f);
    EXPECT_FALSE(Pointer(PointerInput::Phase::Up, 200, 400));
    // Moves without a press do nothing.
    Pointer(PointerInput::Phase::Move, 200, 100);
    EXPECT_FLOAT_EQ(camera.Y(), -15.0f);
}

// 800 pixels are 20 units, which would take the camera from -10 to 10; it stops at the upper limit
// 0. The wheel then runs into the lower one.
TEST_F(CameraFixture, StaysInsideItsRange) {
    Pointer(PointerInput::Phase::Down, 200, 100);
    Pointer(PointerInput::Phase::Move, 200, 900);
    EXPECT_FLOAT_EQ(camera.Y(), 0.0f);
    input.Clear();
    input.wheelY = -100.0f;
    camera.HandleInput(input, tap);
    EXPECT_FLOAT_EQ(camera.Y(), -50.0f);
}

TEST_F(CameraFixture, WheelScrollsByItsStep) {
    input.wheelY = 2.0f;
    camera.HandleInput(input, tap);
    EXPECT_FLOAT_EQ(camera.Y(), -10.0f + 2.0f * WorldCamera::kWheelStep);
}

TEST_F(CameraFixture, APressThatStaysPutIsATapInWorldUnits) {
    Pointer(PointerInput::Phase::Down, 225, 487.5f);
    Pointer(PointerInput::Phase::Move, 230, 490);
    ASSERT_TRUE(Pointer(PointerInput::Phase::Up, 230, 490));
    // The release is 5 pixels right of and 2.5 below the middle: 5 / 40 = 0.125 and -10 - 2.5 / 40
    // = -10.0625. Had the small move scrolled the view, the point under the finger would still be
    // at -10.
    EXPECT_NEAR(tap.x, 0.125f, 1e-4f);
    EXPECT_NEAR(tap.y, -10.0625f, 1e-4f);
    // A drag is not a tap, even if it comes back.
    Pointer(PointerInput::Phase::Down, 225, 400);
    // 80 pixels out and back leave no distance between press and release, so the travel in between
    // has to be remembered.
    Pointer(PointerInput::Phase::Move, 225, 480);
    Pointer(PointerInput::Phase::Move, 225, 400);
    EXPECT_FALSE(Pointer(PointerInput::Phase::Up, 225, 400));
}

TEST_F(CameraFixture, OnlyTheFirstFingerDrags) {
    Pointer(PointerInput::Phase::Down, 200, 600, 1);
    Pointer(PointerInput::Phase::Down, 200, 600, 2);
    Pointer(PointerInput::Phase::Move, 200, 400, 2);
    EXPECT_FLOAT_EQ(camera.Y(), -10.0f);
    Pointer(PointerInput::Phase::Move, 200, 400, 1);
    EXPECT_FLOAT_EQ(camera.Y(), -15.0f);
}

TEST(WorldLayoutTest, ScrollRangeKeepsTheViewInsideTheOuterBackgrounds) {
    const float h = WorldLayout::OrthographicSize(450, 975);
    EXPECT_FLOAT_EQ(WorldLayout::LineY(0), -6.25f);
    EXPECT_FLOAT_EQ(WorldLayout::LineY(2), 2 * -4.885f - 6.25f);
    // The camera's height is the middle of the view, so half a view and the margin are added to
    // reach the edge; the bottom check subtracts them likewise.
    EXPECT_FLOAT_EQ(WorldLayout::TopLimit(h) + h + WorldLayout::kEdgeMargin, WorldLayout::Sky().Top());
    const float bottom = WorldLayout::BottomLimit(10, h);
    EXPECT_FLOAT_EQ(bottom - h - WorldLayout::kEdgeMargin, WorldLayout::Underground(10).bottom);
    // A short world pins the camera at the top.
    EXPECT_FLOAT_EQ(WorldLayout::BottomLimit(1, h), WorldLayout::TopLimit(h));
    // The rows meet: the warehouse sits on the first line, each line on the next.
    EXPECT_FLOAT_EQ(WorldLayout::Warehouse().bottom, WorldLayout::LineBackground(0).Top());
    EXPECT_NEAR(WorldLayout::LineBackground(1).Top(), WorldLayout::LineBackground(0).bottom, 1e-4f);
}

}  // namespace
}  // namespace rf
