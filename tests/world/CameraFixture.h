#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/PreferenceStore.h"
#include "state/GlobalConstant.h"
#include "state/PrefsHelper.h"
#include "world/camera/CameraRig.h"
#include "world/camera/DragCamera.h"
#include "world/camera/MainCameraHelper.h"
#include "world/camera/TouchInput.h"

namespace rf::testing {

// A phone screen of 1125 × 2250 pixels over a world 10 units wide, so the
// orthographic size is 10 and one world unit is 112.5 pixels. The
// backgrounds put the scroll range at [-50, 0]. The preferences live in
// memory and start in the tutorial's guided phase (0).
class CameraFixture : public ::testing::Test {
public:
    static constexpr float kScreenW = 1125.0f;
    static constexpr float kScreenH = 2250.0f;
    static constexpr float kPixelsPerUnit = 112.5f;
    static constexpr float kTop = 0.0f;
    static constexpr float kBottom = -50.0f;

protected:
    static MainCameraSettings Settings() {
        MainCameraSettings s;
        s.worldWidth = 10.0f;
        // Top edge at 12: 12 − 10 − 2 = 0.
        s.firstBG = WorldRect{0.0f, 2.0f, 10.0f, 20.0f};
        // Bottom edge at −62: −62 + 10 + 2 = −50.
        s.lastBG = WorldRect{0.0f, -52.0f, 10.0f, 20.0f};
        return s;
    }

    CameraFixture() : rig(kScreenW, kScreenH), helper(rig, Settings()), drag(rig, input, helper) {
        helper.FollowTutorial(tutorialStep);
        PrefsHelper::Install(&prefs);
    }
    ~CameraFixture() override {
        PrefsHelper::Install(nullptr);
        GlobalConstant::ResetForTests();
    }

    // One frame of the main loop: the helper's update, the drag's late
    // update, then the input rolls over.
    void Frame(float dt) {
        helper.Update(dt);
        drag.LateUpdate(dt);
        input.EndFrame();
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Frame(dt);
        }
    }

    // Puts the camera at world height y and lets the first frame run.
    void StartAt(float y) {
        rig.SetWorldPosition({0.0f, y, -10.0f});
        Frame(0.0f);
    }

    // Screen y of a point `units` world units below the screen centre.
    static float ScreenYBelowCentre(float units) { return 0.5f * kScreenH + units * kPixelsPerUnit; }

    float CameraY() const { return rig.WorldPosition().y; }

    PreferenceStore prefs = PreferenceStore::InMemory();
    ReactiveProperty<int> tutorialStep{0};
    CameraRig rig;
    TouchInput input;
    MainCameraHelper helper;
    DragCamera drag;
};

}  // namespace rf::testing
