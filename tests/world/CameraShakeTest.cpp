/*
 * Runs a camera shake frame by frame and checks how far it moves the rig and that it hands the rig
 * back where it was. InduceStress raises the trauma, and Update spends it at one unit a second
 * while putting offsets on the rig. The tests compare the rig with its rest position and with the
 * offsets the shake reports. The reduced-motion switch is static state shared by whatever runs in
 * this process, so the test that turns it on turns it off again. The last test runs the shake
 * together with the drag camera on one rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CameraFixture.h"
#include "engine/scene/Motion.h"
#include "world/camera/CameraRig.h"
#include "world/camera/CameraShake.h"

namespace rf {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() : rig(1125.0f, 2250.0f, 10.0f), shake(rig) { rig.SetLocalPosition(rest); }

    // Runs frames for `seconds`; returns the largest distance from rest seen.
    float RunFor(float seconds) {
        float largest = 0;
        // The time is summed in floats, so a run can come out a frame longer or shorter than the
        // exact quotient. Callers therefore leave a margin of a few kDt.
        for (float t = 0; t < seconds; t += kDt) {
            shake.Update(kDt);
            largest = std::max(largest, (rig.LocalPosition() - rest).Length());
        }
        return largest;
    }

    Vec3f rest{1.0f, -20.0f, -10.0f};
    // Must stay declared before shake, whose constructor takes it.
    CameraRig rig;
    CameraShake shake;
};

// Reduced motion: stress moves nothing, and a shake under way stops at once.
TEST_F(CameraShakeTest, ReducedMotionKeepsTheCameraStill) {
    shake.InduceStress(1.0f);
    RunFor(0.2f);
    ASSERT_TRUE(shake.IsShaking());
    // About 0.8 of trauma is left here, so the shake has to be cut short rather than run out. The
    // one ASSERT stands before this switch, so an early return cannot leave reduced motion on for
    // later tests.
    Motion::SetReduced(true);
    RunFor(2 * kDt);
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_NEAR((rig.LocalPosition() - rest).Length(), 0.0f, 1e-5f);
    shake.InduceStress(1.0f);
    EXPECT_NEAR(RunFor(0.5f), 0.0f, 1e-5f);
    EXPECT_NEAR(rig.LocalEulerAngles().Length(), 0.0f, 1e-4f);
    Motion::SetReduced(false);
}

TEST_F(CameraShakeTest, RestingCameraDoesNotMove) {
    RunFor(1.0f);
    EXPECT_EQ(rig.LocalPosition(), rest);
    EXPECT_EQ(rig.LocalEulerAngles(), Vec3f{});
    EXPECT_FALSE(shake.IsShaking());
}

TEST_F(CameraShakeTest, OneUnitOfStressShakesForOneSecondThenRestoresPositionAndRotation) {
    shake.InduceStress(1.0f);
    EXPECT_FLOAT_EQ(shake.Trauma(), 1.0f);
    const float largest = RunFor(0.5f);
    EXPECT_NEAR(shake.Trauma(), 0.5f, kDt);
    EXPECT_GT(largest, 0.05f);  // it visibly shakes
    EXPECT_TRUE(shake.IsShaking());

    // Stops about two frames before the trauma is spent; the next three frames take it to zero.
    RunFor(0.5f - 2 * kDt);
    EXPECT_GT(shake.Trauma(), 0.0f);
    RunFor(3 * kDt);
    EXPECT_FLOAT_EQ(shake.Trauma(), 0.0f);
    shake.Update(kDt);
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_NEAR(rig.LocalPosition().x, rest.x, 1e-5f);
    EXPECT_NEAR(rig.LocalPosition().y, rest.y, 1e-5f);
    EXPECT_NEAR(rig.LocalPosition().z, rest.z, 1e-5f);
    EXPECT_NEAR(rig.LocalEulerAngles().z, 0.0f, 1e-5f);
    EXPECT_NEAR(rig.LocalEulerAngles().x, 0.0f, 1e-5f);
}

TEST_F(CameraShakeTest, OffsetsStillAppliedWhenTraumaRunsOutAreRemovedTheFrameAfter) {
    // Long frames leave a sizeable last offset.
    shake.InduceStress(0.5f);
    shake.Update(0.4f);
    // Trauma goes 0.5, 0.1, then 0 rather than -0.2. The offset of this frame is still sized by
    // the 0.1 it began with, so it is not zero.
    shake.Update(0.3f);
    ASSERT_FLOAT_EQ(shake.Trauma(), 0.0f);
    ASSERT_GT(shake.LastPosition().Length(), 1e-3f);
    ASSERT_GT(shake.LastRotation().Length(), 1e-2f);
    shake.Update(0.1f);
    EXPECT_NEAR((rig.LocalPosition() - rest).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR(rig.LocalEulerAngles().Length(), 0.0f, 1e-6f);
    EXPECT_FALSE(shake.IsShaking());
}

TEST_F(CameraShakeTest, OffsetsStayWithinTheirMaximaScaledByTrauma) {
    shake.InduceStress(1.0f);
    for (int i = 0; i < 60; ++i) {
        // Read before Update, because a frame's offset is scaled by the trauma it starts with. At
        // full trauma the limits are 0.75 to each side and 5 of roll.
        const float s = shake.Trauma();
        shake.Update(kDt);
        const Vec3f o = shake.LastPosition();
        const Vec3f r = shake.LastRotation();
        EXPECT_LE(std::abs(o.x), s * 0.75f + 1e-6f);
        EXPECT_LE(std::abs(o.y), s * 0.75f + 1e-6f);
        EXPECT_LE(std::abs(r.z), s * 5.0f + 1e-6f);
        // The previous offset must be taken off before the new one goes on, or the rig would drift
        // away from rest.
        EXPECT_NEAR((rig.LocalPosition() - (rest + o)).Length(), 0.0f, 1e-5f);
    }
}

TEST_F(CameraShakeTest, SecondStressDuringAShakeOnlyRefillsToOne) {
    shake.InduceStress(1.0f);
    RunFor(0.5f);
    // About 0.5 is left, and adding 1 is capped at 1, so the shake lasts one more second and not
    // one and a half.
    shake.InduceStress(1.0f);
    EXPECT_FLOAT_EQ(shake.Trauma(), 1.0f);
    RunFor(1.0f - 2 * kDt);
    EXPECT_GT(shake.Trauma(), 0.0f);
    RunFor(4 * kDt);
    EXPECT_FALSE(shake.IsShaking());
}

TEST_F(CameraShakeTest, StressIsClampedToTheUnitRange) {
    shake.InduceStress(-1.0f);
    EXPECT_FLOAT_EQ(shake.Trauma(), 0.0f);
    shake.InduceStress(0.3f);
    shake.InduceStress(5.0f);
    EXPECT_FLOAT_EQ(shake.Trauma(), 1.0f);
}

TEST_F(CameraShakeTest, HigherExponentShakesLessAtTheSameTrauma) {
    // A rig of its own, so the two shakes do not add up on one camera.
    CameraRig other(1125.0f, 2250.0f, 10.0f);
    CameraShake squared(other);
    squared.TraumaExponent = 2.0f;
    shake.InduceStress(0.5f);
    squared.InduceStress(0.5f);
    shake.Update(kDt);
    squared.Update(kDt);
    // Same noise, 0.5 against 0.25 of it.
    EXPECT_NEAR(squared.LastPosition().y, 0.5f * shake.LastPosition().y, 1e-6f);
    // With both offsets at zero the comparison above would pass without proving anything.
    EXPECT_NE(shake.LastPosition().y, 0.0f);
}

TEST_F(CameraShakeTest, SameFramesGiveTheSameShake) {
    CameraRig other(1125.0f, 2250.0f, 10.0f);
    CameraShake twin(other);
    shake.InduceStress(1.0f);
    twin.InduceStress(1.0f);
    for (int i = 0; i < 30; ++i) {
        shake.Update(kDt);
        twin.Update(kDt);
        // Compared exactly: the noise may depend on the frames run, not on a random source the two
        // shakes share.
        ASSERT_EQ(shake.LastPosition(), twin.LastPosition());
        ASSERT_EQ(shake.LastRotation(), twin.LastRotation());
    }
}

// The shake works by deltas, so it and the drag camera share the camera: a
// glide during a shake still lands on its height once the shake is over.
class ShakeWithDrag : public rf::testing::CameraFixture {};

TEST_F(ShakeWithDrag, GlideDuringAShakeLandsExactlyAfterIt) {
    CameraShake shake(rig);
    drag.Dampening = 20.0f;
    drag.Inertia = 0.9f;
    StartAt(-10.0f);
    shake.InduceStress(1.0f);
    drag.MoveToPosition({0, -25.0f, 0});
    // Twelve seconds, far longer than the one-second shake, leave the glide time to settle too.
    for (int i = 0; i < 12 * 60; ++i) {
        shake.Update(kDt);
        Frame(kDt);
    }
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_FALSE(drag.IsGliding());
    EXPECT_NEAR(CameraY(), -25.0f, 1e-4f);
    EXPECT_NEAR(rig.WorldPosition().x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace rf
