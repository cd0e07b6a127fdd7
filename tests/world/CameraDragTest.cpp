/*
 * Drives the drag camera frame by frame with a scripted finger, wheel notches and glide requests,
 * and checks the height it ends at and the heights it passes on the way. Input shows in the camera
 * at the next Frame, so a drag is a touch, a frame, a pull and another frame. StartAt comes first,
 * as its zero-length frame fits the camera and sets the limits. A Dampening of -1 applies the
 * whole movement in one frame, which makes exact heights predictable; 20 spreads it out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "CameraFixture.h"
#include "common/TestNames.h"

namespace rf {
namespace {

using rf::testing::CameraFixture;

constexpr float kCentreX = 562.5f;

class DragCameraTest : public CameraFixture {
protected:
    DragCameraTest() {
        drag.Dampening = 20.0f;
        drag.Inertia = 0.9f;
    }

    // Puts the finger at the screen centre, y = 1125, and resets the height that PullUp and
    // Release carry on from.
    void Touch() {
        _fingerY = ScreenYBelowCentre(0);
        input.PointerDown(0, {kCentreX, _fingerY});
    }
    // Moves the finger so that the camera's unbanded target rises by `units`
    // (the finger moves down, the world follows it).
    void PullUp(float units) {
        _fingerY += units * kPixelsPerUnit;
        input.PointerMove(0, {kCentreX, _fingerY});
    }
    void Release() { input.PointerUp(0, {kCentreX, _fingerY}); }

    // Runs frames for `seconds`; returns the highest and lowest camera y seen.
    std::pair<float, float> RunFor(float seconds, float dt = 1.0f / 60.0f) {
        float hi = CameraY();
        float lo = CameraY();
        for (float t = 0; t < seconds; t += dt) {
            Frame(dt);
            hi = std::max(hi, CameraY());
            lo = std::min(lo, CameraY());
        }
        return {hi, lo};
    }

private:
    float _fingerY = 0;
};

TEST_F(DragCameraTest, FirstFrameReadsTheLimitsFromTheHelper) {
    StartAt(-20.0f);
    EXPECT_FLOAT_EQ(drag.TopLimit(), kTop);
    EXPECT_FLOAT_EQ(drag.BottomLimit(), kBottom);
    EXPECT_FLOAT_EQ(rig.OrthographicSize(), 10.0f);
}

TEST_F(DragCameraTest, WorldFollowsTheFingerInRange) {
    drag.Dampening = -1.0f;
    StartAt(-20.0f);
    Touch();
    Frame(1.0f / 60);
    PullUp(3.0f);
    Frame(1.0f / 60);
    EXPECT_NEAR(CameraY(), -17.0f, 1e-4f);
    // Horizontal movement is locked.
    input.PointerMove(0, {kCentreX + 500.0f, ScreenYBelowCentre(3.0f)});
    // The finger is still 3 units below the centre, as after the pull, so the 500 pixels sideways,
    // about 4.4 units, are the only movement in this frame.
    Frame(1.0f / 60);
    EXPECT_NEAR(rig.WorldPosition().x, 0.0f, 1e-5f);
}

TEST_F(DragCameraTest, SmoothingSpreadsADragOverFramesAndEndsWhereTheFingerLeadsWithoutInertia) {
    drag.Inertia = 0.0f;
    StartAt(-20.0f);
    Touch();
    Frame(1.0f / 60);
    PullUp(3.0f);
    Frame(1.0f / 60);
    const float afterOne = CameraY();
    EXPECT_GT(afterOne, -20.0f);
    EXPECT_LT(afterOne, -17.0f);
    RunFor(1.0f);
    EXPECT_NEAR(CameraY(), -17.0f, 1e-3f);
}

// Up to two units past an edge the camera goes beyond × (1 − beyond / 2): 0.5 × 0.75 = 0.375, 1 ×
// 0.5 = 0.5 and 1.5 × 0.25 = 0.375. From two units on the factor is 0, so a single pull that far
// does not move the camera at all.
struct BandCase {
    const char* name;
    bool top;
    float beyond;    // how far past the edge the unbanded drag would go
    float expected;  // how far past the edge the camera goes
};

class RubberBand : public DragCameraTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RubberBand, DragPastAnEdgeWeakensAndStopsTwoUnitsBeyond) {
    const auto& c = GetParam();
    drag.Dampening = -1.0f;
    const float edge = c.top ? kTop : kBottom;
    const float sign = c.top ? 1.0f : -1.0f;
    StartAt(edge);
    Touch();
    Frame(1.0f / 60);
    PullUp(sign * c.beyond);
    Frame(1.0f / 60);
    EXPECT_NEAR(CameraY(), edge + sign * c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Edges, RubberBand,
                         ::testing::Values(BandCase{"TopHalfUnit", true, 0.5f, 0.375f},
                                           BandCase{"TopOneUnitMovesHalf", true, 1.0f, 0.5f},
                                           BandCase{"TopTwoUnitsStops", true, 2.0f, 0.0f},
                                           BandCase{"TopFarStops", true, 5.0f, 0.0f},
                                           BandCase{"BottomOneUnitMovesHalf", false, 1.0f, 0.5f},
                                           BandCase{"BottomOnePointFive", false, 1.5f, 0.375f},
                                           BandCase{"BottomTwoUnitsStops", false, 2.0f, 0.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DragCameraTest, RepeatedPullsPastTheTopApproachButNeverPassTwoUnits) {
    drag.Dampening = -1.0f;
    StartAt(kTop);
    Touch();
    Frame(1.0f / 60);
    // One pull from the edge gets at most 0.5 beyond it, so passing 1 needs the pulls to build on
    // each other. Together they ask for 30 units, far more than the bound of two.
    for (int i = 0; i < 100; ++i) {
        PullUp(0.3f);
        Frame(1.0f / 60);
    }
    EXPECT_GT(CameraY(), kTop + 1.0f);
    EXPECT_LT(CameraY(), kTop + 2.0f);
}

TEST_F(DragCameraTest, CameraNeverGoesMoreThanThreeUnitsPastALimit) {
    drag.Dampening = -1.0f;
    // The camera is placed past the bound directly, not dragged there, so the bound has to cover
    // positions set from outside. The finger stays down through both halves, and the camera is not
    // sprung back to the limit.
    StartAt(kTop + 5.0f);
    Touch();
    Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(CameraY(), kTop + 3.0f);
    StartAt(kBottom - 7.0f);
    Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(CameraY(), kBottom - 3.0f);
}

TEST_F(DragCameraTest, ReleaseBeyondTheTopSpringsBackSmoothlyAndCancelsTheFling) {
    StartAt(-1.0f);
    Touch();
    Frame(1.0f / 60);
    for (int i = 0; i < 8; ++i) {
        PullUp(0.4f);
        Frame(1.0f / 60);
    }
    // Both must hold before the release, or the checks below would prove nothing: the camera is
    // past the top and still has movement left that would carry it higher.
    ASSERT_GT(CameraY(), kTop);
    ASSERT_GT(drag.RemainingDelta().y, 0.0f);  // a fling upwards was under way
    Release();

    float previous = CameraY();
    float largestStep = 0;
    for (int i = 0; i < 120; ++i) {
        Frame(1.0f / 60);
        // A rise here would be the fling going on; the next check keeps the way back from running
        // past the limit into the range.
        EXPECT_LE(CameraY(), previous + 1e-6f) << "frame " << i;
        EXPECT_GE(CameraY(), kTop - 1e-4f) << "frame " << i;
        largestStep = std::max(largestStep, previous - CameraY());
        previous = CameraY();
    }
    EXPECT_NEAR(CameraY(), kTop, 1e-3f);
    // Smooth: no frame covers the way back in one jump.
    EXPECT_LT(largestStep, 0.5f * 1.2f);
}

TEST_F(DragCameraTest, ReleaseBelowTheBottomSpringsBackUp) {
    StartAt(kBottom + 0.5f);
    Touch();
    Frame(1.0f / 60);
    for (int i = 0; i < 8; ++i) {
        PullUp(-0.4f);
        Frame(1.0f / 60);
    }
    ASSERT_LT(CameraY(), kBottom);
    Release();
    const auto [hi, lo] = RunFor(2.0f);
    EXPECT_NEAR(CameraY(), kBottom, 1e-3f);
    EXPECT_LE(hi, kBottom + 1e-4f);
    (void)lo;
}

class InertiaAfterRelease : public DragCameraTest, public ::testing::WithParamInterface<float> {};

TEST_P(InertiaAfterRelease, RemainderTravelsOneOverOneMinusInertiaAndDecaysGeometrically) {
    const float inertia = GetParam();
    drag.Inertia = inertia;
    const float dt = 1.0f / 60;
    StartAt(-30.0f);
    Touch();
    Frame(dt);
    for (int i = 0; i < 10; ++i) {
        PullUp(0.2f);
        Frame(dt);
    }
    const float remaining = drag.RemainingDelta().y;
    const float atRelease = CameraY();
    ASSERT_GT(remaining, 0.0f);
    Release();

    // A frame covers the fraction f of the remainder, and inertia gives part of that back, so the
    // remainder is multiplied by keep. With inertia 0.9, f is about 0.283 and keep about 0.972.
    // The steps form a geometric series with the sum f × remaining / (1 − keep) = remaining / (1 −
    // inertia), ten times the remainder at 0.9.
    const float f = 1.0f - std::exp(-drag.Dampening * dt);
    const float keep = 1.0f - f * (1.0f - inertia);
    float previous = atRelease;
    float previousStep = 0;
    for (int i = 0; i < 5; ++i) {
        Frame(dt);
        const float step = CameraY() - previous;
        EXPECT_GT(step, 0.0f);
        if (i > 0) {
            EXPECT_NEAR(step / previousStep, keep, 1e-3f) << "frame " << i;
        }
        previousStep = step;
        previous = CameraY();
    }
    // At inertia 0.9 these 1200 frames shrink the remainder by a factor of about 1e-15, so the sum
    // can be taken as complete.
    RunFor(20.0f, dt);
    EXPECT_NEAR(CameraY() - atRelease, remaining / (1.0f - inertia), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Inertia, InertiaAfterRelease, ::testing::Values(0.0f, 0.5f, 0.9f),
                         testing::ByNumber{"Inertia"});

TEST_F(DragCameraTest, FingerStartedOnTheInterfaceDoesNotDrag) {
    drag.Dampening = -1.0f;
    StartAt(-20.0f);
    // The flag is given at the press only; it has to hold for the later move, which carries none.
    input.PointerDown(0, {kCentreX, ScreenYBelowCentre(0)}, true);
    Frame(1.0f / 60);
    input.PointerMove(0, {kCentreX, ScreenYBelowCentre(3.0f)});
    Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(CameraY(), -20.0f);
}

class Glide : public DragCameraTest, public ::testing::WithParamInterface<int> {};

TEST_P(Glide, ReachesTheRequestedHeightWhateverTheFrameRateAndCallsBackOnce) {
    const float dt = 1.0f / static_cast<float>(GetParam());
    StartAt(-5.0f);
    int arrived = 0;
    // Only the height of the target counts: x = 7 and z = 99 must leave the camera at x = 0 and z
    // = -10.
    drag.MoveToPosition({7.0f, -30.0f, 99.0f}, [&] { ++arrived; });
    EXPECT_TRUE(drag.IsFingerInputBlocked());
    Frame(dt);
    EXPECT_LT(CameraY(), -5.0f);
    EXPECT_GT(CameraY(), -30.0f);
    const auto [hi, lo] = RunFor(12.0f, dt);
    EXPECT_FLOAT_EQ(CameraY(), -30.0f);
    EXPECT_GE(lo, -30.0f - 1e-4f);  // no overshoot
    EXPECT_LE(hi, -5.0f + 1e-6f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(drag.IsGliding());
    EXPECT_FLOAT_EQ(rig.WorldPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(rig.WorldPosition().z, -10.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Glide, ::testing::Values(30, 60, 144), testing::ByNumber{"Fps"});

TEST_F(DragCameraTest, InertiaOfOneStillComesToRest) {
    // With keep = 1 − f × (1 − inertia), as in InertiaAfterRelease, an inertia of 1 gives keep = 1
    // and the remainder would never shrink. A glide has to finish and call back all the same.
    drag.Inertia = 1.0f;
    StartAt(-5.0f);
    int arrived = 0;
    drag.MoveToPosition({0, -10.0f, 0}, [&] { ++arrived; });
    RunFor(60.0f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FLOAT_EQ(CameraY(), -10.0f);
}

TEST_F(DragCameraTest, GlideKeepsFingersOutUntilUnblocked) {
    drag.Dampening = 20.0f;
    StartAt(-5.0f);
    drag.MoveToPosition({0, -15.0f, 0});
    Touch();
    for (int i = 0; i < 30; ++i) {
        PullUp(0.5f);
        Frame(1.0f / 60);
    }
    RunFor(10.0f);
    EXPECT_FLOAT_EQ(CameraY(), -15.0f);
    EXPECT_TRUE(drag.IsFingerInputBlocked());

    // Arrival does not lift the block, so it is lifted by hand. The 15 units pulled meanwhile are
    // lost: the finger is still down, and only the next 2 units count, -15 + 2 = -13.
    drag.UnblockFingerInput();
    drag.Dampening = -1.0f;
    PullUp(2.0f);
    Frame(1.0f / 60);
    EXPECT_NEAR(CameraY(), -13.0f, 1e-4f);
}

TEST_F(DragCameraTest, GlideTargetOutsideTheRangeStopsAtTheLimit) {
    StartAt(-20.0f);
    int arrived = 0;
    // The target is cut to the top limit, 0, and reaching that counts as arriving.
    drag.MoveToPosition({0, 100.0f, 0}, [&] { ++arrived; });
    const auto [hi, lo] = RunFor(12.0f);
    EXPECT_FLOAT_EQ(CameraY(), kTop);
    EXPECT_LE(hi, kTop + 1e-4f);
    EXPECT_EQ(arrived, 1);
    (void)lo;
}

TEST_F(DragCameraTest, GlideRequestedPastTheTopStillLands) {
    StartAt(-1.0f);
    Touch();
    Frame(1.0f / 60);
    for (int i = 0; i < 8; ++i) {
        PullUp(0.4f);
        Frame(1.0f / 60);
    }
    Release();
    Frame(1.0f / 60);
    ASSERT_GT(CameraY(), kTop);
    int arrived = 0;
    drag.MoveToPosition({0, -20.0f, 0}, [&] { ++arrived; });
    const auto [hi, lo] = RunFor(12.0f);
    EXPECT_FLOAT_EQ(CameraY(), -20.0f);
    EXPECT_GE(lo, -20.0f - 1e-4f);
    EXPECT_EQ(arrived, 1);
    (void)hi;
}

TEST_F(DragCameraTest, NewGlideReplacesTheOldOneAndDropsItsCallback) {
    StartAt(-5.0f);
    int first = 0;
    int second = 0;
    drag.MoveToPosition({0, -40.0f, 0}, [&] { ++first; });
    RunFor(0.5f);
    // This callback is replaced while it runs; the count of one shows that the chained glide,
    // which has no callback, does not run it again.
    drag.MoveToPosition({0, -10.0f, 0}, [&] {
        ++second;
        // Chaining from the callback works.
        drag.MoveToPosition({0, -12.0f, 0});
    });
    RunFor(20.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(CameraY(), -12.0f);
}

TEST_F(DragCameraTest, NothingMovesWhileScrollingIsLockedAndAGlideWaits) {
    StartAt(-20.0f);
    tutorialStep.SetValue(1);  // guided phase: locked
    ASSERT_FALSE(helper.canScroll);

    drag.Dampening = -1.0f;
    Touch();
    Frame(1.0f / 60);
    PullUp(3.0f);
    Frame(1.0f / 60);
    drag.Scroll(2.0f);
    Frame(1.0f / 60);
    Release();
    int arrived = 0;
    drag.MoveToPosition({0, -30.0f, 0}, [&] { ++arrived; });
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(CameraY(), -20.0f);
    EXPECT_EQ(arrived, 0);

    // The phase is saved before the step changes, because the helper reads it at that change. With
    // Dampening at -1 the waiting glide then completes in a single frame.
    PrefsHelper::SaveTutorPhaseFinished(1);
    tutorialStep.SetValue(11);
    ASSERT_TRUE(helper.canScroll);
    Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(CameraY(), -30.0f);
    EXPECT_EQ(arrived, 1);
}

// The end is start + 2 × notches, kept within [-50, 0]: -1 + 6 stops at 0, and -49 − 6 stops at
// -50.
struct WheelCase {
    const char* name;
    float start;
    float notches;
    float end;
};

class WheelScroll : public DragCameraTest, public ::testing::WithParamInterface<WheelCase> {};

// One notch is a tenth of the 20-unit view: 2 units.
TEST_P(WheelScroll, NotchesScrollSmoothlyAndStopAtTheLimits) {
    const auto& c = GetParam();
    StartAt(c.start);
    drag.Scroll(c.notches);
    Frame(1.0f / 60);
    if (c.end != c.start) {
        EXPECT_NE(CameraY(), c.end);  // not in one jump
    }
    const auto [hi, lo] = RunFor(2.0f);
    EXPECT_FLOAT_EQ(CameraY(), c.end);
    EXPECT_LE(hi, std::max(c.start, c.end) + 1e-4f);
    EXPECT_GE(lo, std::min(c.start, c.end) - 1e-4f);
    // What a limit cuts off must be dropped too, or it would be left over as movement still to
    // come.
    EXPECT_FLOAT_EQ(drag.WheelRemaining(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Notches, WheelScroll,
                         ::testing::Values(WheelCase{"Up", -25.0f, 1.0f, -23.0f},
                                           WheelCase{"DownTwo", -25.0f, -2.0f, -29.0f},
                                           WheelCase{"UpStopsAtTop", -1.0f, 3.0f, CameraFixture::kTop},
                                           WheelCase{"DownStopsAtBottom", -49.0f, -3.0f, CameraFixture::kBottom},
                                           WheelCase{"AtTopStays", CameraFixture::kTop, 1.0f, CameraFixture::kTop}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DragCameraTest, WheelNotchesAddUpWhileScrolling) {
    StartAt(-30.0f);
    drag.Scroll(1.0f);
    Frame(1.0f / 60);
    // The second notch is added to what is left of the first: -30 + 2 + 2 = -26.
    drag.Scroll(1.0f);
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(CameraY(), -26.0f);
}

TEST_F(DragCameraTest, WheelIsDroppedWhileAFingerHoldsTheCameraOrInputIsBlocked) {
    StartAt(-30.0f);
    Touch();
    Frame(1.0f / 60);
    drag.Scroll(1.0f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(CameraY(), -30.0f);
    Release();
    // A notch that was only put off would move the camera in this frame; the finger never moved,
    // so there is no fling to do so.
    Frame(1.0f / 60);

    drag.BlockFingerInput();
    drag.Scroll(1.0f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(CameraY(), -30.0f);
}

}  // namespace
}  // namespace rf
