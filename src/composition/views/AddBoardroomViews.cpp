#include <memory>

#include "composition/MainSceneBuilders.h"
#include "composition/views/LaunchViews.h"
#include "control/launch/Boardroom.h"
#include "control/launch/RocketLaunch.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "screens/IEffectPlayer.h"
#include "screens/NavigationSystem.h"
#include "screens/hud/HudLayout.h"
#include "screens/popups/boardroom/BoardroomScreen.h"
#include "screens/popups/launch/LaunchLook.h"
#include "screens/popups/launch/RunSummaryCard.h"

namespace rf {

namespace {

// The boardroom's screen and its two ways in: the HUD's button under the run
// line, shown from the first launch on, and the run summary's second button.
class BoardroomGroup final : public MainSceneViews {
public:
    BoardroomGroup(MainSceneContext& context, const BoardroomSim& sim, LaunchViews* launch)
        : _navigation(context.navigation),
          _effects(context.effects),
          _launches(sim.launches),
          _screen(context.scene.Canvas(), context.scheduler, sim.board, context.effects),
          _hudButton(LaunchLook::Pill(context.scene.Canvas(), "BoardroomButton", {0, 0}, {380.0f, 96.0f}, 40.0f,
                                      Msg("Boardroom"))) {
        _hudButton.AddListener([this] { Open(); });
        Refresh();
        if (launch == nullptr) return;
        // Over the card: closing the boardroom goes back to it.
        launch->Summary().SetSecondButton(Msg("Boardroom"), [this] { Open(); });
    }

    void Update(float) override { Refresh(); }

    void SetCanvasSize(Vec2 size) override {
        _screen.SetCanvasSize(size);
        // Under the run line.
        _hudButton.GetNode().SetLocalPosition(0.0f, HudLayout::CardBottom(size) - 150.0f);
    }

    BoardroomScreen& Screen() { return _screen; }

private:
    void Refresh() { _hudButton.GetNode().SetActive(_launches.Record().launches > 0); }

    void Open() {
        _effects.PlaySound(Audio::buttop_tap);
        _navigation.Show(_screen.Screen());
    }

    NavigationSystem& _navigation;
    IEffectPlayer& _effects;
    const RocketLaunch& _launches;
    BoardroomScreen _screen;
    Button& _hudButton;
};

}  // namespace

void AddBoardroomViews(MainSceneContext& context, const BoardroomSim& sim, MainSceneViewList& views) {
    LaunchViews* launch = LaunchViews::Find(views);
    views.push_back(std::make_unique<BoardroomGroup>(context, sim, launch));
}

}  // namespace rf
