/*
 * Follows touches from raw pointer events to movement in the world. TouchInput keeps the fingers
 * of the current frame, FingerFilter picks those that may steer the camera into a FingerSet, and
 * ScreenDepth turns a move between two screen points into world units through the CameraRig.
 * Events come first, then the readers, then EndFrame, which makes the current positions the last
 * ones and drops lifted fingers. The difference between a set's current and last centre is
 * therefore one frame's movement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/camera/CameraRig.h"
#include "world/camera/FingerFilter.h"
#include "world/camera/FingerSet.h"
#include "world/camera/ScreenDepth.h"
#include "world/camera/TouchInput.h"

namespace rf {
namespace {

TEST(TouchInputTest, NewFingerStartsWhereItWentDownAndRollsAtFrameEnd) {
    TouchInput input;
    input.PointerDown(1, {100, 200});
    // Going down and moving in the same frame keeps the 30 pixels between 200 and 230 as this
    // frame's movement.
    input.PointerMove(1, {110, 230});
    const Finger* f = input.Find(1);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->lastScreenPosition.y, 200);
    EXPECT_FLOAT_EQ(f->screenPosition.y, 230);

    input.EndFrame();
    // Looked up again, since EndFrame can remove fingers and the earlier pointer should not be
    // relied on across it.
    f = input.Find(1);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->lastScreenPosition.y, 230);
    EXPECT_FLOAT_EQ(f->startScreenPosition.y, 200);
}

TEST(TouchInputTest, LiftedFingerStaysMarkedUntilTheFrameEnds) {
    TouchInput input;
    input.PointerDown(0, {5, 5});
    // The lift brings its own position, so y becomes 9 although no move was sent.
    input.PointerUp(0, {7, 9});
    ASSERT_EQ(input.Fingers().size(), 1u);
    EXPECT_TRUE(input.Fingers()[0].up);
    EXPECT_FLOAT_EQ(input.Fingers()[0].screenPosition.y, 9);
    // Moves after the lift are ignored.
    input.PointerMove(0, {50, 50});
    EXPECT_FLOAT_EQ(input.Fingers()[0].screenPosition.y, 9);
    input.EndFrame();
    EXPECT_TRUE(input.Fingers().empty());
}

TEST(TouchInputTest, PressedAgainWithinTheFrameIsANewTouch) {
    TouchInput input;
    input.PointerDown(0, {5, 5});
    input.EndFrame();
    input.PointerUp(0, {5, 8});
    // The lifted finger 0 is still listed, and this press takes its place instead of adding a
    // second entry. Its last position starts at 300, so the jump from 5 does not count as
    // movement.
    input.PointerDown(0, {300, 300}, true);
    ASSERT_EQ(input.Fingers().size(), 1u);
    const Finger& f = input.Fingers()[0];
    EXPECT_FALSE(f.up);
    EXPECT_TRUE(f.startedOverGui);
    EXPECT_FLOAT_EQ(f.lastScreenPosition.x, 300);
}

TEST(TouchInputTest, FingersBeyondTheCapacityAreIgnoredAndMovesOfUnknownFingersToo) {
    TouchInput input;
    // Three more than fit; the surplus presses are dropped and the count stays at the capacity.
    for (int i = 0; i < static_cast<int>(TouchInput::kMaxFingers) + 3; ++i) {
        input.PointerDown(i, {static_cast<float>(i), 0});
    }
    EXPECT_EQ(input.Fingers().size(), TouchInput::kMaxFingers);
    input.PointerMove(99, {1, 1});
    EXPECT_EQ(input.Find(99), nullptr);
    input.ReleaseAll();
    input.EndFrame();
    EXPECT_TRUE(input.Fingers().empty());
}

// Fingers: 0 (mouse) on the world, 1 down on a button, 2 lifted this frame.
class FingerFilterTest : public ::testing::Test {
protected:
    FingerFilterTest() {
        input.PointerDown(0, {100, 100});
        input.PointerDown(1, {300, 500}, true);
        input.PointerDown(2, {0, 0});
        // No EndFrame follows, so finger 2 is still listed as lifted and the filter has to skip
        // it.
        input.PointerUp(2, {0, 0});
    }

    // Uses a fresh set for each call, so nothing is left from an earlier pick. The ids come back
    // in the set's order, and the expected vectors rely on that order.
    std::vector<int> Picked(const FingerFilter& filter) {
        FingerSet set;
        filter.UpdateAndGetFingers(input, set);
        std::vector<int> ids;
        for (std::size_t i = 0; i < set.Count(); ++i) {
            ids.push_back(set[i].index);
        }
        return ids;
    }

    TouchInput input;
};

TEST_F(FingerFilterTest, AllFingersLeavesOutLiftedOnesAndThoseStartedOnTheInterface) {
    FingerFilter filter;
    EXPECT_EQ(Picked(filter), std::vector<int>{0});
    // This lets in finger 1, which started on the interface, but finger 2 stays out because it is
    // lifted.
    filter.IgnoreStartedOverGui = false;
    EXPECT_EQ(Picked(filter), (std::vector<int>{0, 1}));
}

TEST_F(FingerFilterTest, ManuallyAddedFingersOnlyPicksThoseAdded) {
    FingerFilter filter;
    filter.Filter = FingerFilter::FilterType::ManuallyAddedFingers;
    EXPECT_TRUE(Picked(filter).empty());
    filter.AddFinger(1);
    filter.AddFinger(1);
    filter.AddFinger(2);
    // Adding 1 twice counts once, so 1, 1, 2 make two. Finger 2 is counted but not picked, being
    // lifted, while finger 1 is picked although it started on the interface: adding it by hand
    // overrides that rule.
    EXPECT_EQ(filter.ManualFingerCount(), 2u);
    EXPECT_EQ(Picked(filter), std::vector<int>{1});
    filter.RemoveFinger(1);
    EXPECT_TRUE(Picked(filter).empty());
    filter.AddFinger(0);
    filter.RemoveAllFingers();
    EXPECT_TRUE(Picked(filter).empty());
}

TEST(FingerSetTest, CentresAreTheMeanOfTheFingersAndZeroWithoutAny) {
    FingerSet set;
    EXPECT_FLOAT_EQ(set.ScreenCenter().x, 0);
    EXPECT_FLOAT_EQ(set.LastScreenCenter().y, 0);

    TouchInput input;
    input.PointerDown(0, {100, 100});
    input.PointerDown(1, {300, 500});
    // Turns the landing points into the last positions. Their mean is (100+300)/2 = 200 and
    // (100+500)/2 = 300; after the moves it is 220 and 340.
    input.EndFrame();
    input.PointerMove(0, {120, 140});
    input.PointerMove(1, {320, 540});
    FingerFilter().UpdateAndGetFingers(input, set);
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_FLOAT_EQ(set.LastScreenCenter().x, 200);
    EXPECT_FLOAT_EQ(set.LastScreenCenter().y, 300);
    EXPECT_FLOAT_EQ(set.ScreenCenter().x, 220);
    EXPECT_FLOAT_EQ(set.ScreenCenter().y, 340);
}

TEST(FingerSetTest, SecondFingerLandingDoesNotMoveTheCentreDelta) {
    TouchInput input;
    input.PointerDown(0, {100, 100});
    input.EndFrame();
    // The new finger has equal last and current positions, so both centres are (500, 800). If it
    // counted in the current centre alone, the camera would jump by 400 and 700 pixels.
    input.PointerDown(1, {900, 1500});
    FingerSet set;
    FingerFilter().UpdateAndGetFingers(input, set);
    EXPECT_FLOAT_EQ(set.ScreenCenter().x - set.LastScreenCenter().x, 0);
    EXPECT_FLOAT_EQ(set.ScreenCenter().y - set.LastScreenCenter().y, 0);
}

// from and to are in pixels, rotationZ is in degrees, and world is the expected movement in world
// units.
struct ConversionCase {
    const char* name;
    Vec2 from, to;
    float rotationZ;
    Vec3f world;
};

class ScreenDepthConversion : public ::testing::TestWithParam<ConversionCase> {};

// 1000 × 2000 pixels showing 20 world units of height: 100 pixels a unit.
TEST_P(ScreenDepthConversion, ScreenMovementBecomesWorldMovement) {
    const auto& c = GetParam();
    CameraRig camera(1000.0f, 2000.0f, 10.0f);
    // Off the origin on purpose: a movement must not depend on where the camera stands.
    camera.SetWorldPosition({3.0f, -7.0f, -10.0f});
    camera.SetLocalEulerAngles({0, 0, c.rotationZ});
    const Vec3f w = ScreenDepth{}.ConvertDelta(camera, c.from, c.to);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-6f);
}

// Down moves 250 pixels, which at 100 pixels a unit is 2.5 units, negative because the y axes
// point opposite ways. With the camera turned by 90 degrees, a move to the right becomes one unit
// up.
INSTANTIATE_TEST_SUITE_P(Moves, ScreenDepthConversion,
                         ::testing::Values(
                             // Screen y grows downwards, world y upwards.
                             ConversionCase{"Down", {500, 1000}, {500, 1250}, 0, {0, -2.5f, 0}},
                             ConversionCase{"Right", {0, 0}, {100, 0}, 0, {1, 0, 0}},
                             ConversionCase{"None", {0, 0}, {0, 0}, 0, {0, 0, 0}},
                             ConversionCase{"RotatedQuarter", {0, 0}, {100, 0}, 90, {0, 1, 0}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CameraRigTest, ScreenCentreIsTheCameraAndTheEdgesAreOneSizeAway) {
    CameraRig camera(1000.0f, 2000.0f, 10.0f);
    camera.SetParentPosition({0, 100, 0});
    camera.SetLocalPosition({2, 5, -10});
    const Vec3f centre = camera.ScreenToWorld({500, 1000}, 10.0f);
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 105);
    EXPECT_FLOAT_EQ(centre.z, 0);
    // The size of 10 is half the visible height, so the top edge is at 105 + 10 = 115. The screen
    // is half as wide as it is high, so the left edge is at 2 - 5 = -3.
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({500, 0}, 0).y, 115);
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({0, 2000}, 0).x, -3);
}

}  // namespace
}  // namespace rf
