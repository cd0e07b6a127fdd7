#pragma once

#include "composition/MainSceneBuilders.h"
#include "screens/hud/Toast.h"
#include "screens/popups/manager/ManagerPopupPresenter.h"
#include "screens/settings/AchievementsScreen.h"
#include "screens/settings/LanguageScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/settings/StatisticsScreen.h"
#include "screens/settings/SyncScreen.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rf {

class GameExtras;

// The group AddManagerAndSettings builds: the manager popup's content on the
// main scene's manager shell, and the settings screen on the canvas.
class ManagerAndSettingsViews final : public MainSceneViews {
public:
    ManagerAndSettingsViews(MainSceneContext& context, const ManagerAndSettingsSim& sim);
    static constexpr float kAchievementToastSeconds = 3.0f;

    void SetCanvasSize(Vec2 size) override {
        _settings.SetCanvasSize(size);
        _statistics.SetCanvasSize(size);
        _languages.SetCanvasSize(size);
        _achievementsScreen.SetCanvasSize(size);
        _toast.SetCanvasSize(size);
        _achievementToast.SetCanvasSize(size);
        if (_sync) _sync->SetCanvasSize(size);
    }
    // A toast and a sound for each achievement earned; sync's screen: kept
    // current while it shows, and shown when both this device and the folder
    // changed.
    void Update(float deltaSeconds) override;

    ManagerPopupPresenter& Manager() { return _manager; }
    SettingsScreen& Settings() { return _settings; }
    StatisticsScreen& Statistics() { return _statistics; }
    LanguageScreen& Languages() { return _languages; }
    AchievementsScreen& AchievementsList() { return _achievementsScreen; }
    const Toast& KeyToast() const { return _toast; }
    const Toast& AchievementToast() const { return _achievementToast; }
    // Null without sync.
    SyncScreen* Sync() { return _sync.get(); }

    // Export: the save text to a dated file in the documents folder (in the
    // browser a download of that file) and the clipboard. Import: the clipboard's text (or the one handed in with
    // --import) is shown first; a second tap replaces the game.
    void Export();
    void Import();
    // A save text to offer for import when the scene opens (--import FILE).
    static void SetPendingImport(std::string text);
    static bool HasPendingImport();
    // The M key: sound and music off while either plays, else both on,
    // through the settings' switches so they show it, and a short line on
    // screen says which.
    void ToggleSoundAndMusic();
    void OfferPendingImport();

    // The group in a main scene's list, or null.
    static ManagerAndSettingsViews* Find(const MainSceneViewList& views);

private:
    void Arm(const std::string& text);
    void TellAchievements();

    MainSceneContext& _context;
    GameExtras& _extras;
    std::filesystem::path _saveFolder;
    ManagerPopupPresenter _manager;
    SettingsScreen _settings;
    StatisticsScreen _statistics;
    LanguageScreen _languages;
    I18n::LanguageWatch _language;
    const AchievementTracker& _achievements;
    AchievementsScreen _achievementsScreen;
    // The achievements told so far (the record's list only grows, but an
    // import replaces it).
    std::size_t _achievementsTold = 0;
    std::string _achievementText;
    Toast& _toast;
    // Above the key toast: "Achievement: <title>" over its reward.
    Toast& _achievementToast;
    SyncService* _syncService;
    std::unique_ptr<SyncScreen> _sync;
    bool _conflictShown = false;
    float _sinceRefresh = 0.0f;
    // The text a second tap on Import would import; empty: none asked yet.
    std::string _armed;
};

}  // namespace rf
