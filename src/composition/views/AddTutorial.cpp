/*
 * Collects the views the tutorial works with and builds the director that runs it. The line views
 * and the manager popup are found in the list of groups, the others through link components in the
 * scene's nodes. Each lookup happens once, here, so a group added later is not noticed.
 */
#include <memory>
#include <utility>

#include "composition/MainScene.h"
#include "composition/MainSceneBuilders.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ViewLink.h"
#include "production/MinerSystem.h"
#include "quests/tutorial/TutorialDirector.h"
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"
#include "world/delivery/DeliveryManPool.h"
#include "world/lift/PorterPresenter.h"
#include "world/lines/LineViews.h"
#include "world/tutorial/WorldTutorialTargets.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf {

namespace {

// Searches the nodes under root for a component that points to a View, so the view needn't be a
// component itself. Returns null when no such link is found.
template <class View>
View* Linked(const Node& root) {
    const auto* link = root.GetComponentInChildren<ViewLink<View>>();
    return link != nullptr ? link->Get() : nullptr;
}

LineViews* FindLines(const MainSceneViewList& views) {
    for (const auto& v : views)
        if (auto* lines = dynamic_cast<LineViews*>(v.get())) return lines;
    return nullptr;
}

class TutorialViews final : public MainSceneViews {
public:
    // `views` points at `targets`, which goes after the director.
    TutorialViews(std::unique_ptr<WorldTutorialTargets> targets, TutorialDirector::Views views)
        : _targets(std::move(targets)), _director(views) {}
    void Update(float deltaSeconds) override { _director.Update(deltaSeconds); }

private:
    std::unique_ptr<WorldTutorialTargets> _targets;
    TutorialDirector _director;
};

}  // namespace

// The main scene's guided first minutes; built last, over every other group.
void AddTutorial(MainSceneContext& context, const TutorialSim& sim, MainSceneViewList& views) {
    Node& world = context.scene.World();
    WorldTutorialTargets::Views w;
    w.lines = FindLines(views);
    w.lift = Linked<PorterPresenter>(world);
    w.warehouse = Linked<DeliveryPresenter>(world);
    w.men = Linked<DeliveryManPool>(world);
    auto targets = std::make_unique<WorldTutorialTargets>(w);
    // Refers to the targets object on the heap, not to the unique_ptr, so the reference stays good
    // when ownership moves into TutorialViews below.
    TutorialDirector::Views v{sim.tutorial, sim.data, sim.lines, sim.delivery, context.scene, context.tutor, *targets};
    v.navigation = &context.navigation;
    v.drag = &context.drag;
    // Each popup's link is sought under its own shell's root, not in the world, where the lift,
    // warehouse and delivery men are found.
    v.unlockPopup = Linked<CatwalkUnlockPopup>(context.main.PopupView(MainScene::Popup::UnlockCatwalk).Root());
    v.linePopup = Linked<CatwalkUpgradePopup>(context.main.PopupView(MainScene::Popup::UpgradeCatwalk).Root());
    if (auto* group = ManagerAndSettingsViews::Find(views)) v.managerPopup = &group->Manager();
    views.push_back(std::make_unique<TutorialViews>(std::move(targets), v));
}

}  // namespace rf
