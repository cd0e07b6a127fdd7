#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DurableStorage.h"
#include "engine/IDesktopNotifier.h"

namespace rf::web {

// The page the browser build runs in: its lasting storage, its tabs, its
// notifications, and what the game tells the page (for the page's own
// script and the browser test).
class WebPage {
public:
    // Mounts the browser's lasting storage (IndexedDB) at `folder` and loads
    // what it holds into it. `ready` runs once that is done; on failure
    // (storage refused, private mode) with the reason, and the folder then
    // lives only as long as the page.
    static void MountLastingFolder(const std::string& folder, std::function<void(const std::string& error)> ready);
    // Copies the folder's changes to IndexedDB, issued before it returns
    // (a page that is closing gets them); `done` gets an empty error once
    // they are stored.
    static void SyncLastingFolder(std::function<void(const std::string& error)> done);

    // Hands `frame` to the browser's animation frames, which pace it, until
    // StopFrames; the call returns at once and the frames follow.
    static void RunFrames(void (*frame)(void*));
    static void StopFrames();

    // Opens `url` in a new tab; the game's page stays.
    static void OpenInNewTab(std::string_view url);
    // Hands `text` to the player as a download named `fileName` (the
    // browser's downloads never replace an earlier file).
    static void Download(const std::string& fileName, const std::string& text);

    // The page's size in CSS pixels and its device pixel ratio.
    // The browser's languages, the player's first (navigator.languages,
    // else navigator.language).
    static std::vector<std::string> Languages();
    static double CssWidth();
    static double CssHeight();
    static double PixelRatio();

    // Tells the page the main scene is up, and the frame times so far.
    static void PublishReady(std::string_view scene);
    static void PublishFrame(double workSeconds, double frameSeconds, int canvasWidth, int canvasHeight);
    // Tells the page the lines owned, those that have worked, the seconds
    // away the last return credited, and whether the tutorial's guided first
    // steps run (nothing is saved yet: the page asks before it unloads).
    static void PublishState(int lines, int linesWorked, int secondsAway, bool guided);
    // What the frame holds, for the browser benchmark: the yard's minions
    // and the popups open.
    static void PublishScene(int minions, int popups);
    // Tells the page the game could not go on, and why.
    static void PublishError(const std::string& message);
    // Tells the page the player ended the game (it saved).
    static void PublishEnded();
    // Tells the page the game went to the background or came back.
    static void PublishVisibility(bool hidden);
    // The language on screen and the text of one label in it (the test's
    // window on what the player reads).
    static void PublishLanguage(std::string_view code, std::string_view sample);
    // Tells the page the sync's line, whether it works now and, while it
    // waits for the player's choice, the two factories as the screen shows
    // them (empty otherwise).
    static void PublishSync(const std::string& status, bool busy, const std::string& here, const std::string& remote);
    // Tells the page what its storage holds: the data folder's files by
    // name, and all their texts one after another (for the browser test's
    // search for the password).
    static void PublishStorage(const std::string& namesJson, const std::string& texts);
    // What the page asks to be located (window.rocketFactory.locate), and
    // where it is, in CSS pixels, with the text it shows.
    static std::string LocateRequest();
    static void PublishLocated(bool found, double x, double y, const std::string& text);
    // Tells the page what the factory in the data folder is (FactoryDigest).
    static void PublishFactory(const std::string& digest);

    // Shows a text box over the game (the phone's keyboard types and pastes
    // there); `done` gets the text, or nothing when the player cancelled.
    // `ok` and `cancel` are its buttons' words.
    static void AskText(const std::string& label, bool secret, const std::string& current, const std::string& ok,
                        const std::string& cancel, std::function<void(std::optional<std::string>)> done);
    // How this browser is named to the player's other devices.
    static std::string DeviceName();
};

// Saves count once the page's IndexedDB holds them.
class WebLastingStorage final : public IDurableStorage {
public:
    void Persist(std::function<void(const std::string& error)> done) override;
};

// The browser's Notification API, used only once the player has allowed it
// (the page asks only when the player turns notifications on); otherwise
// nothing is shown.
class WebNotifier final : public IDesktopNotifier {
public:
    bool Show(uint64_t id, const DesktopNotification& notification) override;
    void Close(uint64_t id) override;
};

}  // namespace rf::web
