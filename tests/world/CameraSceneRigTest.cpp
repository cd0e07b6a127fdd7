/*
 * Compares the rig that wraps the scene's camera with the plain rig, then lets fitting, scrolling
 * and shaking work on it together. Scroll and shake move the same camera, so the end position
 * shows whether the shake takes back its own share and leaves the scroll intact.
 */
#include <gtest/gtest.h>

#include "engine/scene/OrthographicCamera.h"
#include "world/camera/CameraRig.h"
#include "world/camera/CameraShake.h"
#include "world/camera/DragCamera.h"
#include "world/camera/MainCameraHelper.h"
#include "world/camera/OrthographicCameraRig.h"
#include "world/camera/ScreenDepth.h"
#include "world/camera/TouchInput.h"

namespace rf {
namespace {

// The scene's camera behind the rig converts screen movement like the plain
// rig does, and the helpers drive it the same way.
TEST(OrthographicCameraRigTest, ConvertsLikeThePlainRigAtAnyTilt) {
    OrthographicCamera camera;
    camera.SetScreenSize(1000, 2000);
    OrthographicCameraRig sceneRig(camera);
    CameraRig plain(1000.0f, 2000.0f, 10.0f);
    sceneRig.SetOrthographicSize(10.0f);
    for (float tilt : {0.0f, 3.0f, -5.0f, 90.0f}) {
        sceneRig.SetWorldPosition({2.0f, -7.0f, -10.0f});
        plain.SetWorldPosition({2.0f, -7.0f, -10.0f});
        sceneRig.SetLocalEulerAngles({1.0f, 2.0f, tilt});
        plain.SetLocalEulerAngles({1.0f, 2.0f, tilt});
        const Vec3f a = ScreenDepth{}.ConvertDelta(sceneRig, {100, 300}, {250, 900});
        const Vec3f b = ScreenDepth{}.ConvertDelta(plain, {100, 300}, {250, 900});
        EXPECT_NEAR(a.x, b.x, 1e-4f) << tilt;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << tilt;
    }
    // Rotation gives the tilt alone; x and y still have to come back from the rig as they were
    // set.
    EXPECT_EQ(sceneRig.LocalEulerAngles(), (Vec3f{1.0f, 2.0f, 90.0f}));
    EXPECT_FLOAT_EQ(camera.Rotation(), 90.0f);
}

TEST(OrthographicCameraRigTest, HelpersFitScrollAndShakeTheSceneCamera) {
    OrthographicCamera camera;
    camera.SetScreenSize(1125, 2250);
    OrthographicCameraRig rig(camera);
    MainCameraSettings settings;
    settings.worldWidth = 10.0f;
    settings.firstBG = WorldRect{0, 2, 10, 20};
    settings.lastBG = WorldRect{0, -52, 10, 20};
    MainCameraHelper helper(rig, settings, [] { return 1; });
    TouchInput input;
    DragCamera drag(rig, input, helper);
    CameraShake shake(rig);

    // Starts the helper first: the notch below is a tenth of the view, which is 20 units high
    // after this fit.
    helper.Update(0.0f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 10.0f);
    drag.Scroll(-1.0f);
    shake.InduceStress(1.0f);
    for (int i = 0; i < 180; ++i) {
        shake.Update(1.0f / 60);
        helper.Update(1.0f / 60);
        drag.LateUpdate(1.0f / 60);
        input.EndFrame();
    }
    // Three seconds let the shake die away and the notch finish; the 2 units of scroll are all
    // that remains.
    EXPECT_NEAR(camera.Position().y, -2.0f, 1e-4f);
    EXPECT_NEAR(camera.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(camera.Rotation(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace rf
