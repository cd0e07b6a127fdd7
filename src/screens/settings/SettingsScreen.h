#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Scheduler.h"
#include "screens/TermsTextBehavior.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/adapters/TextLinkText.h"

namespace rf {

class ArtRegistry;
class Button;
class CustomToggle;
class IUrlOpener;
class Node;
class Text;

// The settings screen: a themed popup on the canvas with the music and sound
// switches and the links to the privacy and terms pages. The switches start
// from the stored preferences; a change is stored at once ("music_enabled_key",
// "sound_enabled_key") and applied through the live sound manager. Below them
// this device's comfort choices (reduced motion, the number notation, the
// screen scale), stored at once, and the buttons to the statistics, to
// export and import of the save and to sync, which the owner wires.
//
// The canvas (its scene) must outlive the screen.
class SettingsScreen {
public:
    // TRANSLATORS: keep the two <link="..."> tags as they are; translate the words between them.
    static constexpr Msg kLegalText =
        Msg("<link=\"privacy\">Privacy Policy</link>   |   <link=\"terms\">Terms of Use</link>");

    SettingsScreen(Node& canvas, Scheduler& scheduler, IUrlOpener& browser, std::string_view webAddress);
    ~SettingsScreen();
    SettingsScreen(const SettingsScreen&) = delete;
    SettingsScreen& operator=(const SettingsScreen&) = delete;

    static void RegisterArt(ArtRegistry& art);

    ScenePopupShell& Shell() { return _shell; }
    ScreenPresenter& Screen() { return _shell.Screen(); }
    void SetCanvasSize(Vec2 size) { _shell.SetCanvasSize(size); }

    CustomToggle& MusicToggle() const { return _music; }
    CustomToggle& SoundToggle() const { return _sound; }
    Text& LegalText() const { return _legal; }
    CustomToggle& ReduceMotionToggle() const { return _reduceMotion; }
    Button& NotationButton() const { return _notation; }
    Button& ScaleButton() const { return _scale; }
    Button& StatisticsButton() const { return _statisticsButton; }
    Button& ExportButton() const { return _exportButton; }
    Button& ImportButton() const { return _importButton; }
    Button& SyncButton() const { return _syncButton; }
    const Text& NotationText() const { return *_notationValue; }
    const Text& StatusText() const { return _status; }
    // A line under the buttons: where the export went, why an import failed.
    void SetStatus(const std::string& text);
    // The line under the buttons as it starts ("Your progress is saved...").
    void ResetStatus();
    // The choices' texts from the stored values.
    void ShowChoices();

    std::function<void()> onStatistics;
    // The globe in the title bar: Settings -> Language.
    std::function<void()> onLanguage;
    Button& LanguageButton() const { return _languageButton; }
    std::function<void()> onExport;
    std::function<void()> onImport;
    // Settings -> Sync; without one the button stays inert.
    std::function<void()> onSync;
    std::function<void(int percent)> onUiScale;
    std::function<void(bool reduce)> onReduceMotion;
    const TermsTextBehavior& Links() const { return _links; }

    // What the two switches do.
    static void ApplyMusic(bool enabled);
    static void ApplySound(bool enabled);

private:
    void StepNotation();
    void StepScale();

    ScenePopupShell _shell;
    CustomToggle& _music;
    CustomToggle& _sound;
    CustomToggle& _reduceMotion;
    Text* _notationValue = nullptr;
    Text* _scaleValue = nullptr;
    Button& _notation;
    Button& _scale;
    Button& _statisticsButton;
    Button& _exportButton;
    Button& _importButton;
    Button& _syncButton;
    Button& _languageButton;
    Text& _status;
    std::string _statusText;
    std::string _scaleText;
    Text& _legal;
    TextLinkText _legalText;
    TermsTextBehavior _links;
};

}  // namespace rf
