#pragma once

#include <memory>
#include <string_view>

#include "engine/Scheduler.h"
#include "screens/TermsTextBehavior.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/adapters/TextLinkText.h"

namespace rf {

class ArtRegistry;
class CustomToggle;
class IUrlOpener;
class Node;
class Text;

// The settings screen: a themed popup on the canvas with the music and sound
// switches and the links to the privacy and terms pages. The switches start
// from the stored preferences; a change is stored at once ("music_enabled_key",
// "sound_enabled_key") and applied through the live sound manager.
//
// The canvas (its scene) must outlive the screen.
class SettingsScreen {
public:
    static constexpr std::string_view kLegalText =
        "<link=\"privacy\">Privacy Policy</link>   |   <link=\"terms\">Terms of Use</link>";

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
    const TermsTextBehavior& Links() const { return _links; }

    // What the two switches do.
    static void ApplyMusic(bool enabled);
    static void ApplySound(bool enabled);

private:
    ScenePopupShell _shell;
    CustomToggle& _music;
    CustomToggle& _sound;
    Text& _legal;
    TextLinkText _legalText;
    TermsTextBehavior _links;
};

}  // namespace rf
