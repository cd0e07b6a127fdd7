/*
 * Builds the manager popup, the settings screen and the screens opened from it, and carries out
 * the save export and import behind them. The constructor gives the screens callbacks that capture
 * the group, so the group has to live as long as they can be called. Each frame Update passes on
 * save problems, newly earned achievements and sync conflicts. An import takes two steps joined by
 * the armed text: Arm previews and keeps it, and the next Import uses it up. A text handed in
 * before the scene exists waits in a static until the group is built.
 */
#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneBuilders.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/extras/AchievementTracker.h"
#include "control/extras/GameExtras.h"
#include "control/sync/SyncService.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "numbers/Utils.h"
#include "progress/TutorialProgress.h"
#include "screens/settings/Clipboard.h"
#include "screens/settings/CustomToggle.h"
#include "screens/settings/ExportDownload.h"
#include "state/DevicePrefs.h"
#include "state/SaveTransfer.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <string>
#include "engine/scene/Scene.h"
#include "screens/NavigationSystem.h"
#include "screens/art/ManagerPopupArt.h"
#include "screens/settings/BrowserLink.h"
#include "state/GameConfig.h"

namespace rf {

namespace {

// A function-local static, so a text can be stored before any scene is built and belongs to no
// single group.
std::string& PendingImport() {
    static std::string text;
    return text;
}

}  // namespace

// The told count starts at the number of achievements already in the record, so those earned
// before this scene was built are not announced again. The context and the extras are kept by
// reference and must outlive the group.
ManagerAndSettingsViews::ManagerAndSettingsViews(MainSceneContext& context, const ManagerAndSettingsSim& sim)
    : _context(context),
      _extras(sim.extras),
      _saveFolder(sim.saveFolder),
      _manager(context.main.PopupView(MainScene::Popup::Manager), sim.data, sim.tutorial, context.effects),
      _settings(context.scene.Canvas(), context.scheduler, BrowserLink::Current(),
                GameConfig::Current().webServiceEndpoint),
      _statistics(context.scene.Canvas(), context.scheduler, sim.extras.Statistics(), sim.launches, sim.achievements),
      _languages(context.scene.Canvas(), context.scheduler),
      _achievements(sim.achievements),
      _achievementsScreen(context.scene.Canvas(), context.scheduler, sim.achievements),
      _achievementsTold(sim.achievements.Rules().Record().earned.size()),
      _toast(Toast::Create(context.scene.Canvas())),
      _achievementToast(Toast::Create(context.scene.Canvas(), "AchievementToast", {960.0f, 150.0f}, 580.0f)),
      _syncService(sim.sync) {
    // The sync screen exists exactly when a service was given, so a check of either pointer covers
    // both; Update relies on this when it tests the screen and then uses the service.
    if (_syncService != nullptr) {
        _sync = std::make_unique<SyncScreen>(context.scene.Canvas(), context.scheduler, *_syncService);
        _settings.onSync = [this] { _context.navigation.Show(_sync->Screen()); };
    } else {
        _settings.onSync = [this] {
            _settings.SetStatus(Tr("Sync is not available in this version of the game yet."));
        };
    }
    // This device's notation for every amount on screen.
    Utils::SetNotation(NotationFromName(DevicePrefs::Notation()));
    _settings.onUiScale = [this](int percent) { _context.main.SetUiScale(percent); };
    _settings.onReduceMotion = [this](bool reduce) { _context.main.SetReduceMotion(reduce); };
    _settings.onStatistics = [this] { _context.navigation.Show(_statistics.Screen()); };
    _settings.onLanguage = [this] { _context.navigation.Show(_languages.Screen()); };
    _statistics.onAchievements = [this] { _context.navigation.Show(_achievementsScreen.Screen()); };
    _settings.onExport = [this] { Export(); };
    _settings.onImport = [this] { Import(); };
    // A new showing asks again before an import.
    _settings.Screen().OnShowCallback = [this](const std::any&) {
        _armed.clear();
        _settings.ShowChoices();
        if (_syncService != nullptr && _syncService->Enabled()) _settings.SetStatus(_syncService->StatusLine());
    };
}

void ManagerAndSettingsViews::Update(float deltaSeconds) {
    // A new language: the settings' composed lines are written again (the
    // labels follow by themselves).
    if (_language.Changed()) {
        _settings.ShowChoices();
        _settings.ResetStatus();
        if (_sync) _sync->Refresh();
    }
    if (const std::string problem = _extras.SaveProblemToTell(); !problem.empty()) _toast.Show(problem, 8.0f);
    TellAchievements();
    // What follows needs sync; a step meant for scenes without it belongs above this return.
    if (!_sync) return;
    const bool conflict = _syncService->Conflict().has_value();
    // Opens the screen only on the frame a conflict appears, so a player who closes it is not sent
    // back on the next frame. The flag falls with the conflict, and a later one opens the screen
    // again.
    if (conflict && !_conflictShown) _context.navigation.Show(_sync->Screen());
    _conflictShown = conflict;
    // A few times a second, and only while it shows: its texts are built.
    _sinceRefresh += deltaSeconds;
    // Time also adds up while the screen is hidden, so a screen opened after a longer pause is
    // refreshed on its first visible frame. At 60 frames a second a visible screen is refreshed
    // about every 15 frames.
    if (_sinceRefresh < 0.25f || !_sync->Shell().Root().ActiveSelf()) return;
    _sinceRefresh = 0.0f;
    _sync->Refresh();
}

// Finds what is new by comparing the record's length with the count already told, which relies on
// new entries being added at the end.
void ManagerAndSettingsViews::TellAchievements() {
    const auto& earned = _achievements.Rules().Record().earned;
    // A shorter list means the record was replaced. Without lowering the count, the unsigned
    // subtraction below would wrap around to a huge number.
    if (earned.size() < _achievementsTold) _achievementsTold = earned.size();
    // The tutorial's steps are not covered: what it earns is told after.
    if (earned.size() == _achievementsTold || !TutorialProgress::IsFinished()) return;
    // Several at once: the last one is named, with how many more.
    const std::size_t count = earned.size() - _achievementsTold;
    // The list can't be empty here: it is longer than the told count, which is at least zero.
    const std::string& id = earned.back().id;
    const auto& table = _achievements.Rules().Table();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& a) { return a.id == id; });
    _achievementText = row != table.end() ? TrC("achievement", row->title.c_str()) : id;
    // With 4 told and 7 in the record, count is 3: the seventh is named, followed by "and 2 more
    // achievements". The reward line appears only for a single achievement found in the table; an
    // unknown id is shown as it is, without one.
    if (count > 1) {
        const long long more = static_cast<long long>(count - 1);
        AppendFormat(_achievementText, TrN("\nand %d more achievement", "\nand %d more achievements", more), {more});
    } else if (row != table.end()) {
        // TRANSLATORS: %s is the income bonus in percent ("2").
        AppendFormat(_achievementText, Tr("\nAchievement: +%s%% income"),
                     {Utils::LNToString(LargeNumber(row->rewardPercent), 1)});
    }
    _achievementToast.Show(_achievementText, kAchievementToastSeconds);
    _context.effects.PlaySound(Audio::achievement_earned);
    // Moves up only after the toast, so achievements held back during the tutorial are still
    // counted as new once it is finished.
    _achievementsTold = earned.size();
}

void ManagerAndSettingsViews::Export() {
    std::filesystem::path folder = SaveTransfer::ExportFolder();
    if (folder.empty()) folder = _saveFolder;
    _settings.SetStatus(Tr("Exporting..."));
    // The callback captures the group, which must still exist when the outcome arrives.
    _extras.ExportSave(folder, [this](const ExportOutcome& outcome) {
        if (!outcome.ok) {
            _settings.SetStatus(Format(Tr("Export failed: %s"), outcome.error));
            return;
        }
        // Copied before the branch below, since both success messages promise a clipboard copy.
        Clipboard::Set(outcome.text);
        if (const ExportDownload::Offer& download = ExportDownload::Current()) {
            // The file's own name, so a second export's "-2" shows too.
            const std::string name = std::filesystem::path(outcome.path).filename().string();
            download(name, outcome.text + "\n");
            _settings.SetStatus(Format(Tr("Downloaded as %s\nand copied to the clipboard."), name));
            return;
        }
        _settings.SetStatus(Format(Tr("Saved to %s\nand copied to the clipboard."), outcome.path));
    });
}

// Checks a text and shows what it holds without importing it. A text that fails the preview also
// disarms an earlier one, so the next tap on Import starts over from the clipboard.
void ManagerAndSettingsViews::Arm(const std::string& text) {
    const SavePreview preview = _extras.PreviewImport(text);
    if (!preview.ok) {
        _armed.clear();
        _settings.SetStatus(preview.error);
        return;
    }
    // Keeps the previewed text itself, so the second tap imports what the player was shown even if
    // the clipboard has changed since.
    _armed = preview.text;
    // TRANSLATORS: the run, the cash, the lines and the rocket stages of the game to import.
    _settings.SetStatus(Format(Tr("Import run %d: %s cash, %d lines, %d rocket stages?\nTap Import again to replace "
                                  "this game."),
                               preview.run, Utils::LNToString(preview.cash, -1), preview.lines, preview.rocketStages));
}

void ManagerAndSettingsViews::Import() {
    if (_armed.empty()) {
        Arm(Clipboard::Get());
        return;
    }
    // Disarmed before the import runs, so after a failure the next tap previews again instead of
    // retrying. The explicit clear is needed because a moved-from string has no guaranteed
    // content.
    const std::string text = std::move(_armed);
    _armed.clear();
    const SavePreview done = _extras.ImportSave(text);
    _settings.SetStatus(done.ok ? std::string(Tr("Imported; the game loads it now.")) : done.error);
}

void ManagerAndSettingsViews::ToggleSoundAndMusic() {
    // Decided once, before either switch moves: the first Toggle changes the state this is read
    // from.
    const bool on = !(_settings.MusicToggle().IsOn || _settings.SoundToggle().IsOn);
    _settings.MusicToggle().Toggle(on, false);
    _settings.SoundToggle().Toggle(on, false);
    _toast.Show(on ? Msg("Sound and music on (M)") : Msg("Sound and music off (M)"));
}

void ManagerAndSettingsViews::SetPendingImport(std::string text) {
    PendingImport() = std::move(text);
}
bool ManagerAndSettingsViews::HasPendingImport() {
    return !PendingImport().empty();
}

void ManagerAndSettingsViews::OfferPendingImport() {
    if (PendingImport().empty()) return;
    // Taken out of the static, so a scene built later does not offer the same text again.
    std::string text = std::move(PendingImport());
    PendingImport().clear();
    // Shown before arming, because the settings screen's show callback clears the armed text and
    // rewrites the status.
    _context.navigation.Show(_settings.Screen());
    Arm(text);
}

ManagerAndSettingsViews* ManagerAndSettingsViews::Find(const MainSceneViewList& views) {
    for (const auto& v : views)
        if (auto* mine = dynamic_cast<ManagerAndSettingsViews*>(v.get())) return mine;
    return nullptr;
}

// The main scene's manager popup and settings screen.
void AddManagerAndSettings(MainSceneContext& context, const ManagerAndSettingsSim& sim, MainSceneViewList& views) {
    ManagerPopupArt::Register(context.art);
    SettingsScreen::RegisterArt(context.art);
    auto group = std::make_unique<ManagerAndSettingsViews>(context, sim);
    SettingsScreen& settings = group->Settings();
    NavigationSystem& navigation = context.navigation;
    context.openSettings = [&navigation, &settings] { navigation.Show(settings.Screen()); };
    // Taken before the move, which leaves group null. The object itself stays at its heap address,
    // so this reference and the one in openSettings remain valid while the list holds the group.
    ManagerAndSettingsViews& mine = *group;
    views.push_back(std::move(group));
    mine.OfferPendingImport();
}

}  // namespace rf
