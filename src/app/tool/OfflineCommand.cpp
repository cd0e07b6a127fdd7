/*
 * Settles a stretch of time away for a saved game and prints what it brought in. Run checks the
 * flags, decodes the save once to prove it loads and to learn its time, then opens a GameSession
 * whose clock starts at that time and lets it spend the seconds. Without --write the session works
 * on a ScratchCopy that is deleted afterwards. With --write it works on the folder itself, and the
 * stored times are moved back before saving. Errors go to the error stream, so standard output
 * holds the result line or the help.
 */
#include "app/tool/OfflineCommand.h"

#include <unistd.h>

#include <charconv>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/tool/JsonWriter.h"
#include "app/tool/ToolCommand.h"
#include "app/tool/ToolLog.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/OfflineSettlement.h"
#include "engine/PreferenceStore.h"
#include "numbers/Utils.h"
#include "state/CatwalkState.h"
#include "state/FiniteBooster.h"
#include "state/GameConfig.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/ProgressSet.h"
#include "state/SaveManager.h"

namespace rf {

namespace {

// The upper limit for --seconds is written out here as digits, while Parse takes it from
// kMaxSeconds; the two have to be changed together. It is 10 years of 365 days at 86400 seconds
// each, 315360000.
constexpr std::string_view kHelp =
    R"(usage: rocket-factory-tool offline --data-dir DIR --seconds N [--write]

Settles N seconds away for the game saved in DIR, exactly as the game does
when the player comes back from the background: the lines mine the time in
one step, then the lift and then each delivery man carry it on, the delivery
men's share is raised by the boosters that ran during the absence, and the
welcome-back offer is decided. The save is loaded first (the game's clock
stands at the time it was saved, so nothing else is settled) and no frame is
played before or after.

Flags:
  --data-dir DIR   the folder of the game's progress ("saves" and its side
                   files; required). With --write the folder is taken as
                   the game takes it: a game running on it turns the tool
                   away (exit 1) and nothing is written.
  --seconds N      seconds away, a whole number from 0 to 315360000 (ten
                   years; required). The save's time plus N must stay within
                   the game's clock (2038).
  --write          saves the settled game back to DIR as the game saves it
                   (the previous save is kept as "saves.bak"), dated at the
                   save's time: every stored time (the save's, each
                   booster's, each line's cycle) goes back by N, so the game
                   opened next shows the printed cash. Without it DIR is not
                   touched: the settlement runs on a copy.
  --help, -h       this text

Output: one JSON line,
  {"timeSpent":N,"minedOffline":AMOUNT,"cash":AMOUNT,"welcomeBack":true}
minedOffline is what the delivery men brought in for the time away, boosters
included (already in the cash); cash is the cash after the settlement;
welcomeBack tells whether the welcome-back offer opens (more than 60 seconds
away, with a manager on a line, on the lift and on every delivery man).
Amounts are given as the game stores them, with the text it shows:
  {"coefficient":1.25,"magnitude":2,"short":"1.25M"}

Exit status: 0 when the time was settled (and, with --write, saved); 1 when
the save is missing or cannot be loaded, the settings are broken or the
result could not be saved; 2 for a wrong flag or value.
)";

constexpr std::string_view kSeeHelp = " (see rocket-factory-tool offline --help)\n";

// Accepts a whole signed number and nothing after it. "-5" passes here and is turned away by the
// range check in Parse.
bool ParseSeconds(std::string_view text, int64_t& out) {
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

void AppendAmount(std::string& s, const LargeNumber& n) {
    s += "{\"coefficient\":";
    JsonWriter::AppendNumber(s, n.coefficient);
    s += ",\"magnitude\":" + std::to_string(n.magnitude);
    s += ",\"short\":";
    JsonWriter::AppendString(s, Utils::LNToString(n, -1));
    s += '}';
}

// A private copy of the folder's game (save, backup, preferences), so a
// settlement that is not written leaves the player's folder as it was.
class ScratchCopy {
public:
    // Runs after a failed copy as well, since _path is set as soon as the folder exists. The
    // error_code form of remove_all reports a failed deletion without throwing, which a destructor
    // must not do. With no path set nothing is deleted.
    ~ScratchCopy() {
        if (!_path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(_path, ec);
        }
    }

    // Empty after writing the reason to `err`.
    std::filesystem::path Make(const std::filesystem::path& from, std::ostream& err) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-offline-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // buffer.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            err << "offline: could not make a temporary folder for the settlement\n";
            return {};
        }
        _path = buffer.data();
        std::vector<std::string> names;
        // The list comes from ProgressSet, so a file added to the game's progress is copied here
        // without further change, together with its backup.
        for (const ProgressSet::File& file : ProgressSet::kFiles) {
            names.emplace_back(file.name);
            names.push_back(std::string(file.name) + std::string(ProgressSet::kBackupSuffix));
        }
        for (const std::string& name : names) {
            std::error_code ec;
            // A file that is not there is passed over, as a game need not have every file or
            // backup yet.
            if (!std::filesystem::exists(from / name, ec)) continue;
            std::filesystem::copy_file(from / name, _path / name, ec);
            // One failed copy gives up the whole attempt, because a game with some files left out
            // could settle differently from the real one.
            if (ec) {
                err << "offline: could not copy '" << (from / name).string() << "': " << ec.message() << '\n';
                return {};
            }
        }
        return _path;
    }

private:
    std::filesystem::path _path;
};

}  // namespace

// Gives no value once it has written the reason to err. Help ends the reading at once, before the
// required flags are checked, so the caller must look at help before it uses the other fields.
std::optional<OfflineCommand::Options> OfflineCommand::Parse(std::span<const std::string_view> args,
                                                             std::ostream& err) {
    Options o;
    bool haveSeconds = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        if (arg == "--write") {
            o.write = true;
            continue;
        }
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        // Splits at the first '=', so "--data-dir=a=b" names the folder "a=b". "--write=1" comes
        // apart in the same way, and is then reported as an unknown flag because --write takes no
        // value.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        if (name != "--data-dir" && name != "--seconds") {
            err << "offline: unknown " << (arg.starts_with("-") ? "flag" : "argument") << " '" << arg << "'"
                << kSeeHelp;
            return std::nullopt;
        }
        if (!inlineValue) {
            if (i + 1 == args.size()) {
                err << "offline: " << name << " needs a value" << kSeeHelp;
                return std::nullopt;
            }
            value = args[++i];
        }
        if (name == "--seconds") {
            if (!ParseSeconds(value, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
                err << "offline: --seconds expects a whole number of seconds from 0 to " << kMaxSeconds << ", got '"
                    << value << "'" << kSeeHelp;
                return std::nullopt;
            }
            // Zero is a valid number of seconds, so a missing flag needs its own marker. The
            // folder needs none: an empty path is refused, and so an empty dataDir can only mean
            // that it was not given.
            haveSeconds = true;
        } else {
            if (value.empty()) {
                err << "offline: --data-dir needs a path" << kSeeHelp;
                return std::nullopt;
            }
            o.dataDir = std::string(value);
        }
    }
    if (o.dataDir.empty()) {
        err << "offline: --data-dir is required" << kSeeHelp;
        return std::nullopt;
    }
    if (!haveSeconds) {
        err << "offline: --seconds is required" << kSeeHelp;
        return std::nullopt;
    }
    return o;
}

// Has to be called after the time was spent, because the cash is read from the live game. That
// cash already contains minedOffline, so the two must not be added together.
std::string OfflineCommand::ResultLine(const OfflineSettlement& settled, const GameState& game) {
    std::string s = "{\"timeSpent\":" + std::to_string(settled.result.timeSpent);
    s += ",\"minedOffline\":";
    AppendAmount(s, settled.result.minedOffline);
    s += ",\"cash\":";
    AppendAmount(s, game.Money());
    s += std::string(",\"welcomeBack\":") + (settled.welcomeBack ? "true" : "false") + "}";
    return s;
}

int OfflineCommand::Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> parsed = Parse(args, err);
    if (!parsed) return kToolExitUsage;
    const Options& o = *parsed;
    if (o.help) {
        out << kHelp;
        return kToolExitOk;
    }

    // Set up before the session is created, so that warnings raised while the game loads go to err
    // under this command's name.
    LogGameWarningsTo(err, "offline");

    // The save must load as it is: the game would start a new one (or fall
    // back to its backup), which is not the game asked about.
    const std::filesystem::path dir = o.dataDir;
    // Stops only at something that exists and is not a folder. A path that does not exist goes on
    // and is reported below as a missing save.
    if (std::error_code ec; std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        err << "offline: --data-dir '" << dir.string() << "' is not a folder\n";
        return kToolExitFailure;
    }
    const std::filesystem::path savePath = dir / std::string(LocalSaveController::kFileName);
    const FileReadResult read = LocalStorageHelper::ReadText(savePath.string());
    if (read.status != FileReadResult::Status::Ok) {
        err << "offline: there is no save to settle: '" << savePath.string() << "' "
            << (read.status == FileReadResult::Status::Missing ? "does not exist"
                : read.status == FileReadResult::Status::Empty ? "is empty"
                                                               : "cannot be read: " + read.error)
            << '\n';
        return kToolExitFailure;
    }
    int64_t savedAt = 0;
    try {
        // This decoded game serves only as a check and for its save time; the session further down
        // loads the folder for itself.
        const DecodedSave decoded = LocalSaveController::Decode(read.text, GameConfig::Current().savePassPhrase,
                                                                std::numeric_limits<int32_t>::max());
        if (decoded.status != DecodedSave::Status::Ok || !decoded.state) {
            err << "offline: the save '" << savePath.string() << "' could not be loaded ("
                << (decoded.error.empty() ? "no game in it" : decoded.error) << "); nothing was settled\n";
            return kToolExitFailure;
        }
        savedAt = decoded.state->file_updated_time;
    } catch (const std::exception& e) {
        err << "offline: " << e.what() << '\n';
        return kToolExitFailure;
    }
    // The sum is made in 64 bits and compared with the last second of a 32-bit clock, 2147483647.
    // A save dated 2000000000 therefore leaves room for 147483647 seconds.
    if (savedAt + o.seconds > std::numeric_limits<int32_t>::max()) {
        err << "offline: --seconds " << o.seconds << " would take the game's clock past its end (2038) from the"
            << " save's time " << savedAt << kSeeHelp;
        return kToolExitUsage;
    }

    // Declared before the session, and so destroyed after it: the game has let go of the folder by
    // the time the copy is deleted.
    ScratchCopy scratch;
    GameSessionOptions options;
    // With --write no copy is made, so the scratch object stays empty and has nothing to delete.
    options.dataDir = o.write ? dir : scratch.Make(dir, err);
    options.lockHolder = "rocket-factory-tool offline";
    // Make has already written its reason, so nothing is added here.
    if (options.dataDir.empty()) return kToolExitFailure;
    // The clock starts at the save's time, so loading settles nothing.
    options.startUnixTime = savedAt;
    // The player's own preferences decide, as in the game.
    options.tutorialFinished = false;

    std::unique_ptr<GameSession> game;
    try {
        // The constructor can throw, for example when a running game holds the folder, and this is
        // where that becomes status 1.
        game = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        err << "offline: " << e.what() << '\n';
        return kToolExitFailure;
    }
    // Decode accepted the text above, but the session reads the files again on its own. If it met
    // damage there, its figures would not belong to the save that was asked about.
    if (game->Data().LoadedFromDamagedSave()) {
        err << "offline: the save in " << dir.string() << " could not be loaded (" << game->Data().DamagedSaveReason()
            << ")\n";
        return kToolExitFailure;
    }

    game->Controller().Start();
    game->SpendTimeAway(o.seconds);
    const std::optional<OfflineSettlement>& settled = game->Controller().LastOfflineSettlement();
    // The settlement must cover exactly the seconds asked for. A missing settlement or one for
    // another length of time is an error, so no line is printed that answers a different question.
    if (!settled || settled->result.timeSpent != o.seconds) {
        err << "offline: the time away was not settled (the game in " << dir.string() << " has no carriers)\n";
        return kToolExitFailure;
    }
    // Printed before the save is written, so with --write the line alone does not prove that the
    // folder was updated; the exit status does. The flush puts it ahead of any later error
    // message.
    out << ResultLine(*settled, game->State()) << '\n';
    out.flush();

    if (o.write) {
        // The settled game is dated at the save's time, not N seconds on:
        // every stored time goes back by N, so the game opened now finds
        // the cash printed, its boosters with N less to run, and no save
        // from the future.
        GameState& state = game->State();
        // A booster's remaining time depends on the clock minus its start, and the clock is about
        // to go back by N. With N = 200, a start of 1000 becomes 800, so the 200 seconds already
        // used stay used. Empty entries are skipped.
        for (auto& booster : state.finiteBoosters)
            if (booster) booster->startTime -= o.seconds;
        // A start of zero or less is left alone, so it does not turn into a different negative
        // time. The cast to int loses nothing, as Parse limits N to kMaxSeconds.
        if (state.catwalkStates)
            for (auto& line : *state.catwalkStates)
                if (line && line->started_at > 0) line->started_at -= static_cast<int>(o.seconds);
        // Set after the settlement and before SaveAndWait, so the save is dated at its old time.
        game->Clock()->Set(savedAt);
    }
    if (o.write && !game->SaveAndWait()) {
        // An empty reason means that no write failed, so the message then names the tutorial as
        // what held the save back.
        const std::string& why = game->Saves().Controller().Storage().LastWriteError();
        err << "offline: the settled game could not be saved to " << game->SavePath().string()
            << (why.empty() ? std::string(" (saving is not allowed before the tutorial's first phase ends)")
                            : ": " + why)
            << '\n';
        return kToolExitFailure;
    }
    return kToolExitOk;
}

}  // namespace rf
