#pragma once

#include "composition/MainSceneViews.h"
#include "screens/popups/manager/ManagerPopupPresenter.h"
#include "screens/settings/SettingsScreen.h"

namespace rf {

// The group AddManagerAndSettings builds: the manager popup's content on the
// main scene's manager shell, and the settings screen on the canvas.
class ManagerAndSettingsViews final : public MainSceneViews {
public:
    explicit ManagerAndSettingsViews(MainSceneContext& context);

    void SetCanvasSize(Vec2 size) override { _settings.SetCanvasSize(size); }

    ManagerPopupPresenter& Manager() { return _manager; }
    SettingsScreen& Settings() { return _settings; }

    // The group in a main scene's list, or null.
    static ManagerAndSettingsViews* Find(const MainSceneViewList& views);

private:
    ManagerPopupPresenter _manager;
    SettingsScreen _settings;
};

}  // namespace rf
