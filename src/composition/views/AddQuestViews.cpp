/*
 * Adds the quest panel and the ambient pieces to the main scene and steps them each frame. The
 * quest presenter reaches sound, navigation and camera through callbacks that Hooks prepares
 * before the presenter is constructed. Rocket stage positions come from a fixed formula at first,
 * and DriveRocket replaces it with the real rocket's own positions and effects when there is one.
 */
#include <memory>
#include <random>

#include "composition/MainSceneBuilders.h"
#include "engine/scene/Scene.h"
#include "production/MinerSystem.h"
#include "quests/QuestPanelPresenter.h"
#include "quests/QuestPanelView.h"
#include "quests/art/QuestArt.h"
#include "screens/IEffectPlayer.h"
#include "screens/NavigationSystem.h"
#include "world/WorldLayout.h"
#include "world/ambient/AmbientArt.h"
#include "world/ambient/AmbientViews.h"
#include "world/camera/DragCamera.h"
#include "world/yard/PlaygroundPresenter.h"

namespace rf {

namespace {

// The seed of the ambient pieces' moments; they are decoration, so one fixed
// sequence serves every run.
constexpr uint32_t kAmbientSeed = 0x9e3779b9u;

class QuestViews final : public MainSceneViews {
public:
    QuestViews(MainSceneContext& context, const QuestsSim& sim)
        : _lines(sim.lines),
          _panel(context.scene),
          _presenter(sim.quests, _panel, Hooks(context)),
          _random(kAmbientSeed),
          _ambient(context.scene, context.effects,
                   [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }) {}

    void Update(float deltaSeconds) override {
        _presenter.Update(deltaSeconds);
        // The number of catwalks is read anew each frame, so one added during play reaches the
        // ambient pieces without any notice.
        _ambient.Update(static_cast<int>(_lines.GetCatwalks().size()));
    }
    void SetCanvasSize(Vec2 size) override { _panel.SetCanvasSize(size); }

    QuestPanelPresenter& Presenter() { return _presenter; }

    // The rocket, once the yard has built it, takes its moments from the
    // quest chain.
    void DriveRocket(PlaygroundPresenter& rocket) {
        rocket.SetQuestDriven(true);
        RocketStageHooks hooks;
        // These callbacks hold the rocket by reference, so it must exist for as long as the
        // presenter may call them.
        hooks.stagePosition = [&rocket](int stage) {
            const Vec3 at = rocket.GetCurrentRocketStageTransform(stage).WorldPosition();
            return Vec3f{at.x, at.y, at.z};
        };
        hooks.showOrHideStage = [&rocket](int stage, bool show) {
            // A stage number below 0 or from kStageCount upwards is ignored.
            if (stage >= 0 && stage < PlaygroundPresenter::kStageCount) rocket.ShowOrHideRocketStage(stage, show);
        };
        hooks.playStageCompleteEffect = [&rocket](int stage) { rocket.PlayStageCompleteEffectAt(stage); };
        _presenter.SetRocketStageHooks(std::move(hooks));
    }

private:
    // Static because it runs in the constructor's initializer list, when the presenter and the
    // members after it don't exist yet.
    static QuestPanelHooks Hooks(MainSceneContext& context) {
        QuestPanelHooks hooks;
        IEffectPlayer& effects = context.effects;
        NavigationSystem& navigation = context.navigation;
        DragCamera& drag = context.drag;
        hooks.playNewQuestSound = [&effects] { effects.PlaySound(Audio::quest_new); };
        hooks.playCompleteQuestSound = [&effects] { effects.PlaySound(Audio::quest_completed); };
        hooks.forceCloseCurrentScreen = [&navigation] { navigation.ForceCloseCurrentScreen(); };
        hooks.moveCameraTo = [&drag](Vec3f at) { drag.MoveToPosition(at); };
        hooks.unblockCamera = [&drag] { drag.UnblockFingerInput(); };
        // Until the rocket's view hands over its own: the stages stand one
        // above the other on the yard, and the glide goes there.
        hooks.rocket.stagePosition = [](int stage) {
            // Stage 0 lies 1.5 above the yard's ground and each further stage 1.2 higher, so stage
            // 2 lies at 1.5 + 2.4 = 3.9 above it.
            return Vec3f{-2.5f, WorldLayout::kYardGround + 1.5f + 1.2f * static_cast<float>(stage), 0.0f};
        };
        return hooks;
    }

    // Members are constructed in this order: the panel before the presenter that is given it, and
    // the random generator before the ambient views whose callback draws from it.
    const IMinerSystem& _lines;
    QuestPanelView _panel;
    QuestPanelPresenter _presenter;
    std::mt19937 _random;
    AmbientViews _ambient;
};

}  // namespace

// The main scene's quest panel and the world's ambient pieces.
void AddQuestViews(MainSceneContext& context, const QuestsSim& sim, MainSceneViewList& views) {
    QuestArt::Register(context.art);
    AmbientArt::Register(context.art);
    auto quests = std::make_unique<QuestViews>(context, sim);
    // Looked up once, so the rocket has to be in the world by now. If it isn't, the presenter
    // keeps the fixed stage positions from Hooks.
    if (auto* rocket = context.scene.World().GetComponentInChildren<PlaygroundPresenter>())
        quests->DriveRocket(*rocket);
    views.push_back(std::move(quests));
}

}  // namespace rf
