/*
 * Runs one sync of a game folder from the command line, with a real game session driven frame by
 * frame in place of the app's own loop. Flags and the password are checked first, so wrong usage
 * ends before a session is opened. After that the order matters: a first sync, the answer to a
 * conflict, optional play, then the quit sync, with waits in between that run frames until the
 * sync is idle. The game and the sync service share the data folder and tell each other about
 * saves and reloads. The result is one JSON line and an exit status.
 */
#include "app/tool/SyncCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>

#include "app/tool/ToolCommand.h"
#include "composition/GameRoot.h"
#include "control/GameSession.h"
#include "control/headless/HeadlessSceneManager.h"
#include "control/sync/FactoryDigest.h"
#include "control/sync/GameProgressSet.h"
#include "control/sync/SyncRecord.h"
#include "control/sync/SyncService.h"
#include "engine/Clock.h"
#include "platform/sync/CurlWebDavClient.h"

namespace rf {

namespace {

constexpr std::string_view kHelp =
    R"(usage: rocket-factory-tool sync --data-dir DIR --folder URL --user NAME
                              [--device NAME] [--take here|folder] [--play SECONDS]
                              < PASSWORD

Syncs the game in DIR with a WebDAV folder once, as the game does when it
starts and when it quits: the folder's factory is taken when only the folder
changed, this one is pushed when only this one changed. When both changed
nothing is replaced unless --take says which to keep (the other is kept as a
dated backup, as in the game). --play plays SECONDS of game time between the
two, as fast as the machine allows, so the quit pushes them. The app password
is read from the first line of standard input; it is never written anywhere
but to the server.

Prints one JSON line: {"status": the sync's line, "error": what failed or "",
"conflict": true when both changed, "factory": what DIR now holds (run,
investors, cash, lines, quest, launches, achievements, boardroom)}.
Exit status: 0 when synced, 1 when the sync failed or waits for --take,
2 for wrong usage.
)";

constexpr std::string_view kSeeHelp = " (see rocket-factory-tool sync --help)\n";

// The flags' raw text, where empty means not given. `play` stays a string so that a missing flag
// can be told from a number that doesn't parse.
struct Options {
    std::filesystem::path dataDir;
    std::string folder;
    std::string user;
    std::string device;
    std::string take;
    std::string play;
};

}  // namespace

int SyncCommand::Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            out << kHelp;
            return kToolExitOk;
        }
        // Stays null for --data-dir, whose target is a path and not a string, and for unknown
        // flags; the check below tells the two apart. A repeated flag overwrites the earlier
        // value.
        std::string* value = nullptr;
        if (a == "--folder") value = &o.folder;
        if (a == "--user") value = &o.user;
        if (a == "--device") value = &o.device;
        if (a == "--take") value = &o.take;
        if (a == "--play") value = &o.play;
        if (a != "--data-dir" && value == nullptr) {
            err << "sync: unknown flag '" << a << "'" << kSeeHelp;
            return kToolExitUsage;
        }
        // The next argument is taken as the value whatever it looks like, so `--user --help` sets
        // the user to "--help".
        if (i + 1 >= args.size()) {
            err << "sync: " << a << " needs a value" << kSeeHelp;
            return kToolExitUsage;
        }
        if (value != nullptr)
            *value = std::string(args[++i]);
        else
            o.dataDir = std::string(args[++i]);
    }
    if (o.dataDir.empty() || o.folder.empty() || o.user.empty()) {
        err << "sync: --data-dir, --folder and --user are needed" << kSeeHelp;
        return kToolExitUsage;
    }
    if (!o.take.empty() && o.take != "here" && o.take != "folder") {
        err << "sync: --take wants here or folder, not '" << o.take << "'" << kSeeHelp;
        return kToolExitUsage;
    }
    double playSeconds = 0.0;
    if (!o.play.empty()) {
        char* end = nullptr;
        playSeconds = std::strtod(o.play.c_str(), &end);
        // Rejects text without a number, trailing characters such as "5s", and values out of
        // range. The range is written as a negated test so that "nan", which fails every
        // comparison, is refused too.
        if (end == o.play.c_str() || *end != '\0' || !(playSeconds >= 0.0 && playSeconds <= 86400.0)) {
            err << "sync: --play wants seconds from 0 to 86400, not '" << o.play << "'" << kSeeHelp;
            return kToolExitUsage;
        }
    }
    if (o.device.empty()) {
        // One byte less than the buffer is offered, so the zeroed last byte still ends a name that
        // gets cut off.
        char host[256] = {};
        o.device = ::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0' ? host : "this device";
    }
    std::string password;
    std::getline(std::cin, password);
    // getline leaves the carriage return of a CRLF line ending, which would otherwise become part
    // of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.empty()) {
        err << "sync: no app password on standard input" << kSeeHelp;
        return kToolExitUsage;
    }

    try {
        GameSessionOptions options;
        options.dataDir = o.dataDir;
        options.lockHolder = "rocket-factory-tool sync";
        options.systemClock = true;
        auto game = std::make_unique<GameSession>(options);
        // Captures the pointer by reference, so `game` must outlive every use of `progress`.
        GameProgressSet progress([&game] { return GameRoot::SyncParts(game.get()); });
        CurlWebDavClient dav;
        SyncService sync(dav, progress, (o.dataDir / std::string(SyncRecord::kFileName)).string(), o.device);
        if (const std::string why = sync.Configure(o.folder, o.user, password, true); !why.empty()) {
            err << "sync: " << why << '\n';
            return kToolExitUsage;
        }
        game->SetSavedListener([&sync] { sync.OnLocalSaved(); });
        // Frames until sync is idle; a taken text reloads the game, which
        // tells sync it is ready again.
        const auto settle = [&] {
            // Each call has its own 60 seconds and simply returns when they run out; no error is
            // raised here.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            int idle = 0;
            while (idle < 10 && std::chrono::steady_clock::now() < end) {
                // A changed load count after the frame and the sync update is how a reload is
                // noticed.
                const std::size_t loads = game->Scenes().Loads().size();
                game->Frame(1.0f / 60.0f);
                game->FlushFiles();
                sync.Update(1.0 / 60.0);
                if (game->Scenes().Loads().size() != loads) sync.OnGameReady();
                // Ten quiet passes in a row are needed: after nine, one busy pass sets the count
                // back to 0.
                idle = sync.Busy() || dav.Busy() ? 0 : idle + 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        sync.OnGameReady();
        settle();
        // Read once, before either choice acts. Without --take a conflict is left standing and
        // leads to the failure status below.
        const bool conflict = sync.Conflict().has_value();
        if (conflict && o.take == "here") sync.KeepHere();
        if (conflict && o.take == "folder") sync.TakeRemote();
        settle();
        // No sleep here, so `--play 10` runs about 600 frames back to back.
        for (double t = 0.0; t < playSeconds; t += 1.0 / 60.0) {
            game->Frame(1.0f / 60.0f);
            sync.Update(1.0 / 60.0);
        }
        sync.OnQuit();
        settle();
        sync.FlushFiles();
        game->FlushFiles();
        // Asked again, because the choice may have settled the first conflict and the quit sync
        // may have met a new one.
        const bool waiting = sync.Conflict().has_value();
        nlohmann::json line;
        line["status"] = sync.StatusLine();
        line["error"] = sync.LastError();
        line["conflict"] = waiting;
        // Comes after both flushes, since the digest reads the folder, and before the reset, since
        // it needs the session's pass phrase.
        line["factory"] =
            nlohmann::json::parse(FactoryDigest::OfFolder(o.dataDir, game->PassPhrase(), Clock::UnixNow()));
        game.reset();
        out << line.dump() << '\n';
        return sync.LastError().empty() && !waiting ? kToolExitOk : kToolExitFailure;
    } catch (const std::exception& e) {
        err << "sync: " << e.what() << '\n';
        return kToolExitFailure;
    }
}

}  // namespace rf
