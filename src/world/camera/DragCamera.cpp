#include "world/camera/DragCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "world/camera/MainCameraHelper.h"

namespace rf {

namespace {
// Rate per second at which a camera past an edge springs back.
constexpr float kSpringRate = 20.0f;
// Past an edge the drag weakens linearly and stops this far beyond it.
constexpr float kRubberBand = 2.0f;
// The camera never goes further than this past either limit.
constexpr float kHardStop = 3.0f;
// A glide closer than this (world units) to its target has arrived.
constexpr float kArriveDistance = 1e-3f;
}  // namespace

DragCamera::DragCamera(ICameraRig& camera, const TouchInput& input, MainCameraHelper& mainCameraHelper)
    : _camera(camera), _input(input), _mainCameraHelper(mainCameraHelper) {}

void DragCamera::LateUpdate(float dt) {
    dt = std::max(dt, 0.0f);
    _mainCameraHelper.Start();
    topLimit = _mainCameraHelper.GetTopLimit();
    bottomLimit = _mainCameraHelper.GetBottomLimit();

    if (!_mainCameraHelper.canScroll) {
        _wheelNotches = 0;
        _wheelRemaining = 0;
        return;
    }

    const float T = topLimit;
    const float B = bottomLimit;
    const float S = Sensitivity;

    Use.UpdateAndGetFingers(_input, _fingers);
    const bool noFingers = _fingers.Empty();
    Vec2 a = _fingers.LastScreenCenter();
    Vec2 b = _fingers.ScreenCenter();
    if (LockX) {
        a.x = 0;
        b.x = 0;
    }
    const Vec3f w = ScreenDepth.ConvertDelta(_camera, a, b);
    const Vec3f o = _camera.LocalPosition();
    const Vec3f p = _camera.WorldPosition();
    Vec3f n = p - w * S;

    // A requested glide aims inside the range and brings the camera back by
    // itself; springing back would cancel it.
    if (noFingers && !_gliding) {
        if (p.y > T) {
            n.y = LerpClamped(n.y, T, kSpringRate * dt);
            remainingDelta = {};
        } else if (p.y < B) {
            remainingDelta = {};
            n.y = LerpClamped(n.y, B, kSpringRate * dt);
        }
    }

    if (n.y > T && n.y > p.y) {
        const float k = std::clamp((T + kRubberBand - n.y) * 0.5f, 0.0f, 1.0f);
        n = p - w * S * k;
    }
    if (n.y < B && n.y < p.y) {
        const float k = std::clamp((n.y - B + kRubberBand) * 0.5f, 0.0f, 1.0f);
        n = p - w * S * k;
    }

    n.y = std::clamp(n.y, B - kHardStop, T + kHardStop);
    _camera.SetWorldPosition(n);

    remainingDelta += _camera.LocalPosition() - o;
    const float f = Dampening > 0 ? 1.0f - std::exp(-Dampening * dt) : 1.0f;
    Vec3f r = Vec3f::Lerp(remainingDelta, {}, f);
    _camera.SetLocalPosition(o + remainingDelta - r);
    if (noFingers && InertiaApplies()) {
        r = Vec3f::Lerp(r, remainingDelta, EffectiveInertia());
    }
    remainingDelta = r;

    // The wheel moves the camera on its own smoothing, outside the inertia,
    // so a notch scrolls exactly its step.
    if (noFingers && !IsFingerInputBlocked()) {
        TakeWheelNotches(_camera.WorldPosition().y);
        PlayOutWheel(dt);
    } else {
        _wheelNotches = 0;
        _wheelRemaining = 0;
    }

    FinishGlideIfArrived();
}

void DragCamera::MoveToPosition(Vec3f position, std::function<void()> onArrived) {
    BlockFingerInput();
    _mainCameraHelper.Start();
    const float targetY = std::clamp(position.y, _mainCameraHelper.GetBottomLimit(), _mainCameraHelper.GetTopLimit());
    // Played out by the smoothing over the next frames, which travels
    // TravelPerRemaining() per unit of remainingDelta.
    remainingDelta = LocalDeltaToWorldY(targetY) * (1.0f / TravelPerRemaining());
    _gliding = true;
    _glideTargetY = targetY;
    _onArrived = std::move(onArrived);
}

void DragCamera::BlockFingerInput() {
    Use.RemoveAllFingers();
    Use.Filter = FingerFilter::FilterType::ManuallyAddedFingers;
}

void DragCamera::UnblockFingerInput() {
    Use.Filter = FingerFilter::FilterType::AllFingers;
}

float DragCamera::TravelPerRemaining() const {
    // Each frame moves f of the remainder and keeps 1 - f × (1 - Inertia)
    // of it, so the whole remainder travels 1 / (1 - Inertia) times itself.
    if (!InertiaApplies()) {
        return 1.0f;
    }
    return 1.0f / (1.0f - EffectiveInertia());
}

Vec3f DragCamera::LocalDeltaToWorldY(float worldY) {
    const Vec3f o = _camera.LocalPosition();
    Vec3f world = _camera.WorldPosition();
    world.y = worldY;
    _camera.SetWorldPosition(world);
    const Vec3f l = _camera.LocalPosition();
    _camera.SetLocalPosition(o);
    return l - o;
}

void DragCamera::TakeWheelNotches(float worldY) {
    if (_wheelNotches == 0) {
        return;
    }
    // Where the wheel is heading already, and where the new notches send it;
    // the wheel never pushes the destination further past a limit.
    const float from = worldY + _wheelRemaining;
    const float step = _wheelNotches * WheelStep * 2.0f * _camera.OrthographicSize();
    _wheelNotches = 0;
    float to = from + step;
    if (step > 0) {
        to = std::min(to, std::max(from, topLimit));
    } else {
        to = std::max(to, std::min(from, bottomLimit));
    }
    _wheelRemaining = to - worldY;
}

void DragCamera::PlayOutWheel(float dt) {
    if (_wheelRemaining == 0) {
        return;
    }
    const float f = WheelDampening > 0 ? 1.0f - std::exp(-WheelDampening * dt) : 1.0f;
    float m = _wheelRemaining * f;
    if (std::abs(_wheelRemaining - m) < kArriveDistance) {
        m = _wheelRemaining;
    }
    const float worldY = _camera.WorldPosition().y;
    _camera.SetLocalPosition(_camera.LocalPosition() + LocalDeltaToWorldY(worldY + m));
    _wheelRemaining -= m;
}

void DragCamera::FinishGlideIfArrived() {
    if (!_gliding || (remainingDelta * TravelPerRemaining()).Length() >= kArriveDistance) {
        return;
    }
    // Land exactly: the frames' steps add up with rounding errors.
    _camera.SetLocalPosition(_camera.LocalPosition() + LocalDeltaToWorldY(_glideTargetY));
    remainingDelta = {};
    _gliding = false;
    auto done = std::move(_onArrived);
    _onArrived = nullptr;
    if (done) {
        done();
    }
}

}  // namespace rf
