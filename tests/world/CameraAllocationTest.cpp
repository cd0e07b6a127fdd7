#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CameraFixture.h"
#include "world/camera/CameraShake.h"

// Counts every allocation of this test binary, so a test can check that a
// stretch of frames allocates nothing.
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rf {
namespace {

class CameraAllocation : public rf::testing::CameraFixture {};

TEST_F(CameraAllocation, DragWheelGlideAndShakeFramesAllocateNothing) {
    CameraShake shake(rig);
    StartAt(-20.0f);
    const float dt = 1.0f / 60.0f;
    // Warm: the tutorial watch and the first frame are set up.
    Frames(2, dt);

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
    const long during = gAllocations.load() - before;
    EXPECT_EQ(during, 0);
    EXPECT_NE(CameraY(), -20.0f);  // the frames did move the camera
}

}  // namespace
}  // namespace rf
