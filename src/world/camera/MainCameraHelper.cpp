#include "world/camera/MainCameraHelper.h"

#include <algorithm>
#include <utility>

#include "state/PrefsHelper.h"
#include "world/camera/CameraFit.h"

namespace rf {

namespace {
// How far inside the outer background edges the view stays.
constexpr float kEdgeMargin = MainCameraHelper::kSkyEdgeHeadroom;
// TutorialSteps.none
constexpr int kTutorialNone = 0;
}  // namespace

MainCameraHelper::MainCameraHelper(ICameraRig& camera, MainCameraSettings settings, std::function<int()> tutorPhase,
                                   std::function<void()> keepScreenAwake)
    : _camera(camera),
      _settings(settings),
      _tutorPhase(tutorPhase ? std::move(tutorPhase) : std::function<int()>(&PrefsHelper::GetTutorPhase)),
      _keepScreenAwake(std::move(keepScreenAwake)) {}

void MainCameraHelper::Start() {
    if (_started) {
        return;
    }
    _started = true;
    if (_keepScreenAwake) {
        _keepScreenAwake();
    }
    Fit();
    // The current step is delivered at once too: the tutorial may have set
    // its step before this first frame, and the camera must not stay free
    // during the guided phase because of that order.
    if (_tutorialStepSource == nullptr) return;
    _tutorialStep = _tutorialStepSource->Subscribe([this](const int& step) {
        if (step != kTutorialNone) {
            canScroll = _tutorPhase() != 0;
        }
    });
}

void MainCameraHelper::Update(float /*dt*/) {
    if (!_started) {
        Start();
        return;
    }
    const Vec2 screen = _camera.ScreenSize();
    if (screen.x != _fittedScreen.x || screen.y != _fittedScreen.y) {
        Fit();
    }
}

void MainCameraHelper::Fit() {
    const bool refit = _fittedScreen.x > 0 && _fittedScreen.y > 0;
    _fittedScreen = _camera.ScreenSize();
    if (!(_fittedScreen.x > 0 && _fittedScreen.y > 0)) return;
    const float oldSize = _camera.OrthographicSize();
    _camera.SetOrthographicSize(CameraFit::FitWorldWidth(_settings.worldWidth, _fittedScreen.x, _fittedScreen.y));
    if (!refit) return;
    // A resized window (full screen and back) keeps what stood at the top
    // of the view there, inside the new range: as a fresh window of the new
    // size scrolled to the same place.
    Vec3f at = _camera.WorldPosition();
    const float top = at.y + oldSize;
    at.y = std::clamp(top - _camera.OrthographicSize(), GetBottomLimit(), GetTopLimit());
    _camera.SetWorldPosition(at);
}

float MainCameraHelper::RawTop() const {
    return _settings.firstBG.Top() - _camera.OrthographicSize() - kEdgeMargin;
}

float MainCameraHelper::RawBottom() const {
    return _settings.lastBG.Bottom() + _camera.OrthographicSize() + kEdgeMargin;
}

float MainCameraHelper::GetTopLimit() const {
    const float top = RawTop();
    const float bottom = RawBottom();
    return (top >= bottom ? top : 0.5f * (top + bottom)) + _topHeadroom;
}

float MainCameraHelper::GetBottomLimit() const {
    const float top = RawTop();
    const float bottom = RawBottom();
    return top >= bottom ? bottom : 0.5f * (top + bottom);
}

void MainCameraHelper::SetBackgrounds(WorldRect firstBG, WorldRect lastBG) {
    _settings.firstBG = firstBG;
    _settings.lastBG = lastBG;
}

}  // namespace rf
