#pragma once

#include <functional>

#include "engine/Reactive.h"
#include "world/camera/ICameraRig.h"
#include "world/camera/WorldRect.h"

namespace rf {

class NavigationSystem;

// The template values of the main camera.
struct MainCameraSettings {
    // The world width that fills the screen's width.
    float worldWidth = 10.0f;
    // World bounds of the topmost and the bottommost background picture.
    WorldRect firstBG;
    WorldRect lastBG;
};

// Fits the main camera to the screen, gives the scroll range between the
// first and the last background, and locks scrolling during the tutorial's
// first, guided phase.
class MainCameraHelper {
public:
    // `tutorPhase` reads the tutorial phase preference (PrefsHelper's by
    // default); `keepScreenAwake` stops the display from dimming or sleeping
    // and is called once, at set-up.
    MainCameraHelper(ICameraRig& camera, MainCameraSettings settings, std::function<int()> tutorPhase = {},
                     std::function<void()> keepScreenAwake = {});
    MainCameraHelper(const MainCameraHelper&) = delete;
    MainCameraHelper& operator=(const MainCameraHelper&) = delete;

    void Construct(NavigationSystem* navigationSystem) { _navigationSystem = navigationSystem; }
    // The tutorial's step, which locks scrolling during the guided phase.
    // Set before Start; it must outlive the helper.
    void FollowTutorial(const ReactiveProperty<int>& step) { _tutorialStepSource = &step; }
    NavigationSystem* Navigation() const { return _navigationSystem; }

    // The first frame's set-up: fit the camera, start watching the tutorial.
    // Later calls do nothing; the drag camera calls it too, so the order of
    // the two first frames does not matter.
    void Start();
    // Per frame: the set-up on the first, a refit whenever the screen size
    // has changed (a resized window).
    void Update(float dt);

    // Dragging is allowed. Public as designers toggle it; the tutorial
    // watcher overwrites it on every step other than none.
    bool canScroll = true;

    // The scroll range of the camera's y: the view stays 2 units inside the
    // outer edges of the first and the last background. When the view is
    // taller than the backgrounds both limits are the middle of the range.
    float GetTopLimit() const;
    float GetBottomLimit() const;

    // How far above the usual top the view may go: up to the sky's own
    // edge while the finished rocket waits (its nose clears the HUD), into
    // the space above it while the rocket flies there. 0 by default.
    void SetTopHeadroom(float units) { _topHeadroom = units; }
    float TopHeadroom() const { return _topHeadroom; }
    // The headroom that shows the sky's picture up to its edge.
    static constexpr float kSkyEdgeHeadroom = 2.0f;

    // Backgrounds moved (a new line was built below the last one).
    void SetBackgrounds(WorldRect firstBG, WorldRect lastBG);
    const MainCameraSettings& Settings() const { return _settings; }
    bool IsStarted() const { return _started; }

private:
    void Fit();
    float RawTop() const;
    float RawBottom() const;

    ICameraRig& _camera;
    MainCameraSettings _settings;
    std::function<int()> _tutorPhase;
    std::function<void()> _keepScreenAwake;
    NavigationSystem* _navigationSystem = nullptr;
    const ReactiveProperty<int>* _tutorialStepSource = nullptr;
    Subscription _tutorialStep;
    Vec2 _fittedScreen;
    bool _started = false;
    float _topHeadroom = 0.0f;
};

}  // namespace rf
