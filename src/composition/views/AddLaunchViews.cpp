#include <functional>
#include <memory>

#include "composition/MainSceneBuilders.h"
#include "composition/views/LaunchViews.h"
#include "control/launch/ILaunchControl.h"
#include "control/launch/RocketLaunch.h"
#include "engine/scene/Scene.h"
#include "screens/hud/RunLine.h"
#include "screens/popups/launch/LaunchPopup.h"
#include "screens/popups/launch/RunSummaryCard.h"
#include "world/camera/DragCamera.h"
#include "world/camera/MainCameraHelper.h"
#include "world/yard/LaunchAnimation.h"

namespace rf {

namespace {

// The session's launch: its record's questions, the session's reload.
class SessionLaunch final : public ILaunchControl {
public:
    explicit SessionLaunch(const LaunchSim& sim) : _launches(sim.launches), _launch(sim.launch) {}
    bool CanLaunch() const override { return _launches.CanLaunch(); }
    LaunchPreview Preview() const override { return _launches.Preview(); }
    RunSummary LastRun() const override { return _launches.LastRun(); }
    bool Launch() override { return _launch(); }

private:
    RocketLaunch& _launches;
    std::function<bool()> _launch;
};

// The card and popup ask, the rocket's animation launches at its end (or
// at a tap); the card stays off while the rocket is on its way.
class LaunchGroup final : public LaunchViews {
public:
    LaunchGroup(MainSceneContext& context, const LaunchSim& sim)
        : _launch(sim),
          _runLine(context.scene.Canvas(), _launch),
          _popup(context.scene.Canvas(), context.scheduler, _launch, context.navigation, context.effects,
                 [this] { StartLaunch(); }),
          _animation(context.scene, _launch, context.effects, context.drag, context.shake, context.cameraHelper),
          _summary(context.scene.Canvas(), context.scheduler, context.navigation, context.effects),
          _drag(context.drag),
          _camera(context.cameraHelper) {
        _popup.onOpen = [this] { ShowRocket(); };
        Refresh();
    }

    void Update(float deltaSeconds) override {
        if (_animation.IsPlaying()) {
            _animation.Update(deltaSeconds);
            return;
        }
        Refresh();
    }

    void SetCanvasSize(Vec2 size) override {
        _popup.SetCanvasSize(size);
        _runLine.SetCanvasSize(size);
        _animation.SetCanvasSize(size);
        _summary.SetCanvasSize(size);
    }

    void ShowRunSummary() override {
        const RunSummary run = _launch.LastRun();
        if (run.run > 0) _summary.Show(run);
    }
    RunSummaryCard& Summary() override { return _summary; }
    const LaunchAnimation& Animation() const override { return _animation; }

private:
    void Refresh() {
        _popup.Refresh();
        _runLine.Refresh();
        // The finished rocket comes fully into view under its card, once the
        // camera is free (the last stage's own glide comes first).
        const bool ready = _launch.CanLaunch();
        if (ready != _ready) {
            _ready = ready;
            _camera.SetTopHeadroom(ready ? MainCameraHelper::kSkyEdgeHeadroom : 0.0f);
            _animation.ShowAboveTheSky(ready);
            _showRocket = ready;
        }
        if (_showRocket && !_drag.IsGliding()) ShowRocket();
    }

    // Glides to the top, where the whole rocket stands under the card.
    void ShowRocket() {
        _showRocket = false;
        _drag.MoveToPosition({0.0f, _camera.GetTopLimit(), 0.0f}, [this] { _drag.UnblockFingerInput(); });
    }

    void StartLaunch() {
        _popup.HideCard();
        _animation.Start();
    }

    SessionLaunch _launch;
    RunLine _runLine;
    LaunchPopup _popup;
    LaunchAnimation _animation;
    RunSummaryCard _summary;
    DragCamera& _drag;
    MainCameraHelper& _camera;
    bool _ready = false;
    bool _showRocket = false;
};

}  // namespace

LaunchViews* LaunchViews::Find(const MainSceneViewList& views) {
    for (const auto& v : views)
        if (auto* mine = dynamic_cast<LaunchViews*>(v.get())) return mine;
    return nullptr;
}

// The finished rocket's launch: its card, popup and animation, the run line
// and the next run's summary.
void AddLaunchViews(MainSceneContext& context, const LaunchSim& sim, MainSceneViewList& views) {
    LaunchAnimation::RegisterArt(context.art);
    views.push_back(std::make_unique<LaunchGroup>(context, sim));
}

}  // namespace rf
