/*
 * Plays a three-finger drag, its release, a shake and a wheel scroll through the fixture's camera
 * at 60 frames a second and requires that the allocation count stays where it was after the
 * warm-up frames. The shake is updated before each frame, on the same rig.
 */
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "world/camera/CameraShake.h"
#define RF_ALLOCATION_COUNTER_OWNER
#include "common/AllocationCounter.h"

using rf::test::gAllocations;
using rf::test::gCounting;

namespace rf {
namespace {

class CameraAllocation : public rf::testing::CameraFixture {};

TEST_F(CameraAllocation, DragWheelGlideAndShakeFramesAllocateNothing) {
    CameraShake shake(rig);
    StartAt(-20.0f);
    const float dt = 1.0f / 60.0f;
    // Warm: the tutorial watch and the first frame are set up.
    Frames(2, dt);

    gCounting = true;
    const long before = gAllocations.load();
    for (int finger = 0; finger < 3; ++finger) {
        input.PointerDown(finger, {500.0f + 10.0f * static_cast<float>(finger), 1000.0f});
    }
    for (int i = 0; i < 120; ++i) {
        for (int finger = 0; finger < 3; ++finger) {
            input.PointerMove(finger, {500.0f, 1000.0f + 5.0f * static_cast<float>(i)});
        }
        shake.Update(dt);
        Frame(dt);
    }
    for (int finger = 0; finger < 3; ++finger) {
        input.PointerUp(finger, {500.0f, 1600.0f});
    }
    shake.InduceStress(1.0f);
    drag.Scroll(-2.0f);
    for (int i = 0; i < 240; ++i) {
        shake.Update(dt);
        Frame(dt);
    }
    // The count is read and counting switched off before the assertions, so that nothing they
    // allocate gets into the difference.
    const long during = gAllocations.load() - before;
    gCounting = false;
    EXPECT_EQ(during, 0);
    EXPECT_NE(CameraY(), -20.0f);  // the frames did move the camera
}

}  // namespace
}  // namespace rf
