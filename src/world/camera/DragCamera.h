#pragma once

#include <functional>

#include "world/camera/FingerFilter.h"
#include "world/camera/FingerSet.h"
#include "world/camera/ICameraRig.h"
#include "world/camera/ScreenDepth.h"
#include "world/camera/TouchInput.h"

namespace rf {

class MainCameraHelper;

// Turns one-finger drags (and the mouse wheel) into a smooth vertical
// scroll of the main camera, with rubber-band edges, spring-back and
// inertia, and glides to a requested height for the quest chain. Runs in
// the late frame phase, after the other per-frame work.
class DragCamera {
public:
    DragCamera(ICameraRig& camera, const TouchInput& input, MainCameraHelper& mainCameraHelper);
    DragCamera(const DragCamera&) = delete;
    DragCamera& operator=(const DragCamera&) = delete;

    // Template values.
    FingerFilter Use;
    ::rf::ScreenDepth ScreenDepth;
    // World movement per unit of converted finger movement.
    float Sensitivity = 1.0f;
    // Smoothing rate per second; 0 or less means none.
    float Dampening = 20.0f;
    // Share of the remaining movement kept after the finger lifts, 0…1;
    // values above 0.99 act as 0.99 so a fling always comes to rest.
    float Inertia = 0.9f;
    // Ignore horizontal finger movement.
    bool LockX = true;
    // Share of the visible height that one wheel notch scrolls, and the
    // rate per second at which the wheel's scroll is played out.
    float WheelStep = 0.1f;
    float WheelDampening = 15.0f;

    void LateUpdate(float dt);

    // Glides to `position`'s height (x and z kept), clamped to the scroll
    // range, with finger input blocked until UnblockFingerInput. A glide
    // already under way, or a fling, is replaced so the camera lands on the
    // new height, also from past an edge. `onArrived` runs once the camera is
    // there; a glide replaced before arriving drops its callback.
    void MoveToPosition(Vec3f position, std::function<void()> onArrived = {});
    void BlockFingerInput();
    void UnblockFingerInput();
    bool IsFingerInputBlocked() const { return Use.Filter == FingerFilter::FilterType::ManuallyAddedFingers; }

    // Mouse wheel notches since the last frame; above 0 scrolls up. Played
    // out smoothly over the next frames, never past the limits; dropped while
    // a finger holds the camera, input is blocked or scrolling is off.
    void Scroll(float notches) { _wheelNotches += notches; }
    // World distance of wheel scrolling still to be played out.
    float WheelRemaining() const { return _wheelRemaining; }

    float TopLimit() const { return topLimit; }
    float BottomLimit() const { return bottomLimit; }
    Vec3f RemainingDelta() const { return remainingDelta; }
    bool IsGliding() const { return _gliding; }

private:
    bool InertiaApplies() const { return Inertia > 0 && Dampening > 0; }
    float EffectiveInertia() const { return Inertia < 0.99f ? Inertia : 0.99f; }
    // World distance the smoothing still plays out per unit of remainingDelta
    // once no finger holds the camera.
    float TravelPerRemaining() const;
    // Local movement that would put the camera's world y at `worldY`.
    Vec3f LocalDeltaToWorldY(float worldY);
    void TakeWheelNotches(float worldY);
    void PlayOutWheel(float dt);
    void FinishGlideIfArrived();

    ICameraRig& _camera;
    const TouchInput& _input;
    MainCameraHelper& _mainCameraHelper;
    FingerSet _fingers;

    float topLimit = 0;
    float bottomLimit = 0;
    Vec3f remainingDelta;

    float _wheelNotches = 0;
    float _wheelRemaining = 0;
    bool _gliding = false;
    float _glideTargetY = 0;
    std::function<void()> _onArrived;
};

}  // namespace rf
