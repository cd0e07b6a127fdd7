/*
 * Collects the game's systems, the scene and views that other groups have already built into one
 * struct, then hands it to a TutorialDirector wrapped in a view group of its own. Views are found
 * by their type in the list or through ViewLink components in the node trees, so the groups that
 * create them must be added first. The view pointers own nothing.
 */
#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneViews.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameSession.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ViewLink.h"
#include "production/MinerSystem.h"
#include "quests/tutorial/TutorialDirector.h"
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"
#include "world/delivery/DeliveryManPool.h"
#include "world/lift/PorterPresenter.h"
#include "world/lines/LineViews.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf {

namespace {

template <class View>
View* Linked(const Node& root) {
    // A root with no such link in its subtree gives null.
    const auto* link = root.GetComponentInChildren<ViewLink<View>>();
    return link != nullptr ? link->Get() : nullptr;
}

LineViews* FindLines(const MainSceneViewList& views) {
    // The raw pointer stays good when the list grows, since push_back moves the unique_ptrs and
    // not the views they own.
    for (const auto& v : views)
        if (auto* lines = dynamic_cast<LineViews*>(v.get())) return lines;
    return nullptr;
}

class TutorialViews final : public MainSceneViews {
public:
    explicit TutorialViews(TutorialDirector::Views views) : _director(views) {}
    void Update(float deltaSeconds) override { _director.Update(deltaSeconds); }
    TutorialDirector& Director() { return _director; }

private:
    TutorialDirector _director;
};

}  // namespace

// The main scene's guided first minutes; built last, over every other group.
void AddTutorial(MainSceneContext& context, MainSceneViewList& views) {
    GameSession& game = context.game;
    TutorialDirector::Views v{game.Tutorial(), game.Data(),   game.Lines(),
                              game.Delivery(), context.scene, context.tutor};
    v.navigation = &context.navigation;
    v.drag = &context.drag;
    v.lines = FindLines(views);
    Node& world = context.scene.World();
    v.lift = Linked<PorterPresenter>(world);
    v.warehouse = Linked<DeliveryPresenter>(world);
    v.men = Linked<DeliveryManPool>(world);
    // These links sit under the popup shells' own roots, which are searched apart from the world.
    v.unlockPopup = Linked<CatwalkUnlockPopup>(context.main.PopupView(MainScene::Popup::UnlockCatwalk).Root());
    v.linePopup = Linked<CatwalkUpgradePopup>(context.main.PopupView(MainScene::Popup::UpgradeCatwalk).Root());
    // managerPopup keeps its default when the list has no such group.
    if (auto* group = ManagerAndSettingsViews::Find(views)) v.managerPopup = &group->Manager();
    views.push_back(std::make_unique<TutorialViews>(v));
}

}  // namespace rf
