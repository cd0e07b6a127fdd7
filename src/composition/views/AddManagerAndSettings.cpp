#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneViews.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/HeadlessGame.h"
#include "engine/scene/Scene.h"
#include "screens/NavigationSystem.h"
#include "screens/art/ManagerArt.h"
#include "screens/settings/BrowserLink.h"
#include "state/GameConfig.h"

namespace rf {

ManagerAndSettingsViews::ManagerAndSettingsViews(MainSceneContext& context)
    : _manager(context.main.PopupView(MainScene::Popup::Manager), context.game.Data(),
               context.game.Tutorial(), context.effects),
      _settings(context.scene.Canvas(), context.game.GetScheduler(), BrowserLink::Current(),
                GameConfig::Current().webServiceEndpoint) {}

ManagerAndSettingsViews* ManagerAndSettingsViews::Find(const MainSceneViewList& views) {
    for (const auto& v : views)
        if (auto* mine = dynamic_cast<ManagerAndSettingsViews*>(v.get())) return mine;
    return nullptr;
}

// The main scene's manager popup and settings screen.
void AddManagerAndSettings(MainSceneContext& context, MainSceneViewList& views) {
    ManagerPopupArt::Register(context.art);
    SettingsScreen::RegisterArt(context.art);
    auto group = std::make_unique<ManagerAndSettingsViews>(context);
    SettingsScreen& settings = group->Settings();
    NavigationSystem& navigation = context.navigation;
    context.openSettings = [&navigation, &settings] { navigation.Show(settings.Screen()); };
    views.push_back(std::move(group));
}

}  // namespace rf
