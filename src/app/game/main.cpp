/*
 * Turns the command line into one run of the game and an exit status. main reads the options,
 * answers help and version at once, settles the data folder and hands over any import text before
 * it starts either the windowed or the headless run. Both runs build a backend first, then a
 * GameRoot on that backend's audio, then a MainLoop that joins the two, so the backend outlives
 * what uses it. Status 2 stands for wrong options or a display problem, 1 for a failure reported
 * through Fail.
 */
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/GameLanguage.h"
#include "app/game/GameOptions.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "engine/DataFolderLock.h"
#include "engine/DataPaths.h"
#include "engine/ReadLimits.h"
#include "engine/SafeFile.h"
#include "engine/i18n/Translate.h"
#include "platform/DisplayCheck.h"
#include "platform/ErrorPopup.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlClipboard.h"
#include "platform/SdlWindowBackend.h"
#include "platform/UrlOpener.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/sync/CurlWebDavClient.h"
#include "platform/sync/SecretStore.h"
#include "screens/settings/BrowserLink.h"
#include "screens/settings/Clipboard.h"
#include "state/ProgressSet.h"

#ifndef RF_VERSION
#define RF_VERSION "0.0.0"
#endif

namespace {

// Returns the failure status, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "rocket-factory: %s\n", message.c_str());
    return 1;
}

int RunHeadless(const rf::GameOptions& options, const std::filesystem::path& dataDir) {
    rf::HeadlessBackendOptions backendOptions;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    backendOptions.taps = options.taps;
    rf::HeadlessBackend backend(backendOptions);

    rf::GameRootOptions rootOptions;
    rootOptions.dataDir = dataDir;
    rootOptions.freshStart = options.freshStart;
    rootOptions.tutorialFinished = options.skipTutorial;
    rootOptions.gameTimeClock = true;
    rootOptions.seed = rf::StartSeed(options);
    rf::GameRoot root(rootOptions, backend.Audio());
    rf::MainLoop loop(backend, root);
    // The step is fixed at a sixtieth of a second, so 600 frames stand for ten seconds of play
    // however fast the machine runs them.
    const uint64_t ran = loop.Run(options.frames, 1.0 / 60.0);

    std::printf("headless: %llu frames, scene %s\n", static_cast<unsigned long long>(ran),
                std::string(rf::SceneName(root.ActiveScene())).c_str());
    // Written after the loop has ended, so the picture is what the last frame left. A failed write
    // gives status 1 although the frame count is already printed.
    if (!options.screenshot.empty()) {
        const std::string error = backend.WritePng(options.screenshot);
        if (!error.empty()) return Fail("screenshot: " + error);
        std::printf("screenshot: %s (%dx%d)\n", options.screenshot.string().c_str(), options.width, options.height);
    }
    return 0;
}

// The screens' links go to the player's browser.
class BrowserOpener final : public rf::IUrlOpener {
public:
    void OpenUrl(std::string_view url) override { rf::UrlOpener::Open(url); }
};

int RunWindow(const rf::GameOptions& options, const std::filesystem::path& dataDir) {
    // Asked before the SDL backend is built, so a display problem ends in a plain message and
    // status 2.
    if (const std::string problem = rf::DisplayCheck::Problem(); !problem.empty()) {
        std::fprintf(stderr, "rocket-factory: %s\n", problem.c_str());
        return 2;
    }
    rf::SdlWindowBackend backend(rf::WindowOptionsFor(options, dataDir));
    BrowserOpener browser;
    // The hook gets the address of a local object, so it is taken back after the loop, before
    // browser goes out of scope.
    rf::BrowserLink::Install(&browser);
    rf::Clipboard::Install({rf::SdlClipboard::Set, rf::SdlClipboard::Get});

    rf::DesktopNotifier notifier;
    // Sync with the player's WebDAV folder: nothing is sent until it is on.
    rf::CurlWebDavClient webDav;
    rf::SecretStore secrets((dataDir / "sync-password").string());
    rf::GameRootOptions rootOptions;
    rootOptions.dataDir = dataDir;
    rootOptions.freshStart = options.freshStart;
    rootOptions.tutorialFinished = options.skipTutorial;
    // These three helpers are handed over by address. They are declared outside the try block that
    // holds the root, so they are still alive when it is destroyed.
    rootOptions.desktopNotifier = &notifier;
    rootOptions.webDav = &webDav;
    rootOptions.secrets = &secrets;
    char host[256] = {};
    // The buffer starts zeroed and its last byte is never offered, so a host name cut short still
    // ends in a null. If the call fails or the name is empty, deviceName keeps its default.
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') rootOptions.deviceName = host;
    rootOptions.seed = rf::StartSeed(options);
    // The root and the loop live only inside this block, so both are gone before the hooks are
    // cleared and the window's placement is read.
    try {
        rf::GameRoot root(rootOptions, backend.Audio());
        rf::MainLoop loop(backend, root);
        loop.Run();
    } catch (const rf::ProgressSet::Unavailable& e) {
        // The popup reaches a player who has no terminal open. The exception then goes on to main,
        // whose handler for std::exception prints the message and returns 1.
        rf::ShowErrorPopup(rf::Tr("Rocket Factory cannot open your game"), e.what());
        throw;
    } catch (const rf::FolderUnavailable& e) {
        rf::ShowErrorPopup(rf::Tr("Rocket Factory cannot open your game"), e.what());
        throw;
    } catch (const rf::FolderInUse& e) {
        rf::ShowErrorPopup(rf::Tr("Rocket Factory is open already"), e.what());
        throw;
    }
    rf::BrowserLink::Install(nullptr);
    rf::Clipboard::Install({});
    // Reached only when the loop ends normally; an exception leaves the remembered placement as it
    // was.
    rf::RememberWindow(backend.Placement(), dataDir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name is skipped. The views point into argv, which lasts as long as main
    // does.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const rf::GameOptionsResult parsed = rf::ParseGameOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "rocket-factory: %s\nTry 'rocket-factory --help'.\n", parsed.error.c_str());
        return 2;
    }
    const rf::GameOptions& options = parsed.options;
    if (options.help) {
        std::fputs(rf::GameUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("rocket-factory %s\n", RF_VERSION);
        return 0;
    }
    // The system's language until the player picks one in the settings.
    const rf::GameLanguage language;
    try {
        // The override has to be in place before DataDir is asked, because the folder found here
        // is used for the whole run.
        if (!options.dataDir.empty()) rf::DataPaths::SetOverride(options.dataDir);
        const std::filesystem::path dataDir = rf::DataPaths::DataDir();
        if (!options.importFile.empty()) {
            // Bounded and a regular file only: a device or a FIFO is refused at once.
            rf::FileReadResult read = rf::SafeFile::Read(options.importFile.string(), rf::ReadLimits::kExport);
            if (read.status == rf::FileReadResult::Status::Missing)
                return Fail("--import: '" + options.importFile.string() + "' does not exist");
            if (read.status == rf::FileReadResult::Status::Error ||
                read.status == rf::FileReadResult::Status::Unavailable)
                return Fail("--import: " + read.error);
            // An empty file passes both checks above and leaves this text empty. It is handed on
            // as a single space, so that the pending import is still not an empty string.
            std::string text = std::move(read.text);
            // Checked and shown by the settings, which ask before replacing the game.
            rf::ManagerAndSettingsViews::SetPendingImport(text.empty() ? std::string(" ") : std::move(text));
        }
        return options.headless ? RunHeadless(options, dataDir) : RunWindow(options, dataDir);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
