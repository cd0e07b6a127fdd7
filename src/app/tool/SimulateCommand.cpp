/*
 * Plays the game headless at a fixed frame length and writes JSON report lines. Run parses the
 * flags, settles on a data folder, refuses a save it cannot read, then builds a GameSession and
 * the chosen player. In the loop a frame runs first, then the player acts, then a due report is
 * written and a wished absence is spent; these steps share the frame counter `now` and the running
 * Interval. A stop signal is noticed between frames and ends the run early. After the loop the
 * clock is brought back to real time and the game is saved.
 */
#include "app/tool/SimulateCommand.h"

#include <unistd.h>

#include <csignal>

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/tool/JsonWriter.h"
#include "app/tool/ToolCommand.h"
#include "app/tool/ToolLog.h"
#include "control/CarrierLimits.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/extras/AchievementTracker.h"
#include "control/launch/Boardroom.h"
#include "control/launch/RocketLaunch.h"
#include "numbers/Utils.h"
#include "players/GreedyPlayer.h"
#include "players/LaunchingPlayer.h"
#include "players/ReturningPlayer.h"
#include "players/TutorialPlayer.h"
#include "production/MinerSystem.h"
#include "progress/QuestTracker.h"
#include "progress/RocketBuild.h"
#include "progress/TutorialProgress.h"
#include "state/GameConfig.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "state/QuestState.h"
#include "state/SaveManager.h"
#include "transport/DeliverySystem.h"

namespace rf {

namespace {

constexpr std::string_view kHelp =
    R"(usage: rocket-factory-tool simulate --seconds N [--data-dir DIR]
                                  [--strategy idle|greedy|greedy-launch|returning|tutorial]
                                  [--away A] [--session P] [--seed S]
                                  [--report-every T] [--settings FILE]
                                  [--boardroom-share F]

Plays the game without a window: the real line system, lift, delivery men and
game controller, frame by frame at 60 frames per second of game time, as fast
as the machine allows. The game's clock follows game time, so N seconds
simulated are N seconds on the clock (timers, boosters and the 3-second save
tick included). The game in DIR is loaded (a new game when there is none) and
saved at the end; the next run, or the game itself, continues from there.

Except with the tutorial strategy, the built-in player counts as having
finished the tutorial: the preferences in DIR get "tutor_phase_key" 2 and
"key_tutor_finished" 1, as at the tutorial's end, so every bought line and the
next one for sale are shown and the game is saved.

Flags:
  --seconds N        seconds to play, time away included (more than 0, at most
                     2678400 (31 days); required)
  --data-dir DIR     the folder with the save file "saves" and "prefs.json".
                     Without it a new temporary folder is made (its path is
                     printed on standard error), so the player's own save is
                     never touched unless it is asked for by name.
  --strategy S       idle (default): taps and buys nothing, as a player who
                     left the game running;
                     greedy: taps every idle line, the lift and the delivery
                     men while no manager runs them, and buys the cheapest
                     affordable purchase whenever there is one (workers, the
                     next line, managers, lift and warehouse levels);
                     greedy-launch: greedy, and launches the rocket as soon
                     as it is finished, then plays the next run the same way;
                     returning: plays greedily for a session of P seconds,
                     then sends the game to the background for A seconds and
                     comes back (the game settles the time away as on any
                     return), again and again;
                     tutorial: a new player who follows the tutorial's arrows
                     promptly (one second after each appears), doing only
                     what they point at, taps the line and the lift while
                     they rest between the guided steps, hires the line
                     manager as soon as it can, and plays greedily once the
                     tutorial has ended
  --away A           returning: whole seconds away each time (default 14400)
  --session P        returning: seconds played between absences (default 300)
  --seed S           seeds the game's random source (0 to 4294967295; default 0)
  --report-every T   seconds between report lines (more than 0, at most
                     2678400; default 60)
  --settings FILE    balancing asset to play with (default: the shipped one)
  --boardroom-share F  greedy-launch: right after each launch, buys the
                     boardroom level that saves most over the run ahead, again
                     and again while one saves more than it costs and costs at
                     most F of the investors held (more than 0, at most 1;
                     default: spends nothing). A level's saving is read off the
                     run just ended (the time it took to reach a head start,
                     the managers' share of its spending); its cost is the
                     income its investors would have added over the run
  --help, -h         this text

Output: one JSON line per report interval, and one at the end when N is not a
multiple of T:
  {"time":T,"cash":"1.2K","cashEarned":"800","earnedPerSecond":"13.33",
   "managedIncomePerSecond":"35.5","earnedVsShown":0.376,
   "heldBackPerSecond":{"lift":"0","warehouse":"0"},
   "longestWithoutPurchase":12.5,"linesBought":2,"workers":[12,1],"liftLevel":3,"warehouseLevel":10,
   "managers":{"lines":1,"lift":false,"shop":true},
   "quest":{"type":13,"name":"Build Rocket Stage #1","current":"120",
   "target":"1K","completed":1},"rocketProgress":"120","rocketStage":0,
   "run":1,"investors":"0","factor":1,"boardroom":{"managers":0,"liftStart":0,
   "startLines":0,"videoBoosters":0,"specialUnits":0,"timeAway":0},
   "achievements":{"earned":9,"of":57,"incomeFactor":1.09}}
time is in seconds since the run began, time away included (an absence over
several report times gives one line, after the return); cash and
managedIncomePerSecond are shown as the game shows them (the HUD's figure: the
income per second of the lines run by managers, with running boosters);
cashEarned is the cash paid in since the last report line (what was spent is
not taken off) and earnedPerSecond the same per second of the interval;
earnedVsShown is cashEarned divided by the HUD's figure summed over the
interval's seconds (null while the HUD shows nothing): 1 when everything the
HUD promised reached the cash. heldBackPerSecond is the lines' income per
second the lift cannot carry in its steady cycle, and of what the lift brings
what the delivery men cannot ("0" while each keeps up; before boosters).
longestWithoutPurchase is the longest stretch
of play, in seconds, in which the player bought nothing, among those that
ended in the interval or run at its end (null for idle); for the greedy
players, who buy whatever they can afford, a stretch with nothing affordable.
workers lists the worker count of every bought
line in line order; warehouseLevel is the delivery men's level; managers
counts the lines run by a manager and tells whether the lift and every
delivery man have one. quest is the current quest (type 0, "No one quest",
when there is none) with its progress and target, and the number of quests
completed in this run; rocketProgress is the income counted toward the rocket
and rocketStage the stage under construction (-1 once the rocket is
complete). run is the run being played (1 before the first launch),
investors the investors held and factor the income factor they give
(1 + investors x prestigeCoef); boardroom the levels bought of each
upgrade. achievements counts those earned so far of the
settings' list and the factor their rewards multiply every line's income by.
The player's first purchase of each line and each manager hire are
reported on standard error as they happen, and so are every completed quest,
every absence with the cash it brought, the tutorial's end, every launch
(with the run's time and the investors it brought) and every achievement
earned.

The save is written at the end with the real time, not the game time played
ahead of it, so the next start credits only the time really spent away. A
tutorial run that ends inside the tutorial's guided first phase saves nothing,
as the game does not.

Exit status: 0 when the game was played and saved; 1 when the settings are
broken, the save could not be loaded or written; 2 for a wrong flag. Stopped
by SIGINT or SIGTERM, it ends after the current frame without saving (the
game's own saves every 3 seconds stay), removes the temporary folder it made,
and exits with 130 or 143.
)";

constexpr std::string_view kSeeHelp = " (see rocket-factory-tool simulate --help)\n";

// A month of game time is about 160 million frames; more is no simulation
// anyone waits for (and a runaway value would never end).
constexpr double kMaxSeconds = 31.0 * 86400.0;

// Set by SIGINT or SIGTERM; the frame loop looks at it once per frame.
volatile std::sig_atomic_t g_stopSignal = 0;

// Does nothing but store the number: a handler may interrupt any code, and writing a volatile
// sig_atomic_t is among the few things allowed there. A second signal simply overwrites the first.
extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

// Catches SIGINT and SIGTERM while it lives, so the run can clean up.
class StopSignals {
public:
    StopSignals() {
        // Clears what an earlier run in the same process may have left, or this run would stop at
        // its first look.
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &_int);
        ::sigaction(SIGTERM, &action, &_term);
    }
    // Puts back the handlers found at construction, so that signals act as before once Run
    // returns.
    ~StopSignals() {
        ::sigaction(SIGINT, &_int, nullptr);
        ::sigaction(SIGTERM, &_term, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    int Received() const { return g_stopSignal; }

private:
    struct sigaction _int {};
    struct sigaction _term {};
};
constexpr double kMaxAwaySeconds = 365.0 * 86400.0;

// Accepts the whole text or nothing: "12x" stops before the end and fails, "1e3" gives 1000, and
// "inf" and "nan", which from_chars reads, fall to the isfinite test. A leading plus sign or blank
// is refused. `out` may have been changed even when the result is false, so callers must not use
// it then.
bool ParseNumber(std::string_view text, double& out) {
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && ptr == last && std::isfinite(out);
}

// Reading into a uint32_t makes from_chars do the range check: 4294967296 is out of range, "-1"
// matches nothing as the type is unsigned, and "1.5" stops at the point.
bool ParseSeed(std::string_view text, uint32_t& out) {
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

// Returns an empty string on failure. mkdtemp replaces the six X in place with a unique ending, so
// it needs a writable, null-terminated buffer.
std::string NewTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rf-simulate-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return buffer.data();
}

// Why the game in `dir` cannot be played on, or empty when it can: a save
// file that exists but does not decode, with no usable backup beside it. The
// game itself would start a new one; the tool must not play over it.
std::string UnusableSave(const std::filesystem::path& dir) {
    const std::string passPhrase = GameConfig::Current().savePassPhrase;
    // Returns an empty string when the file at `path` is no obstacle. A missing or empty file
    // holds no game to lose, while a file that cannot be read is treated like a damaged one.
    const auto problem = [&](const std::filesystem::path& path) -> std::string {
        const FileReadResult read = LocalStorageHelper::ReadText(path.string());
        if (read.status == FileReadResult::Status::Missing || read.status == FileReadResult::Status::Empty) return {};
        if (read.status == FileReadResult::Status::Error || read.status == FileReadResult::Status::Unavailable)
            return read.error;
        const DecodedSave decoded = LocalSaveController::Decode(read.text, passPhrase, SystemClock().UnixNow());
        return decoded.status == DecodedSave::Status::Damaged ? decoded.error : std::string();
    };
    const std::filesystem::path save = dir / std::string(LocalSaveController::kFileName);
    std::error_code ec;
    // Without a save file there is nothing to play over, so a backup is not looked at.
    if (!std::filesystem::exists(save, ec)) return {};
    const std::string why = problem(save);
    if (why.empty()) return {};
    std::filesystem::path backup = save;
    backup += std::string(LocalSaveController::kBackupSuffix);
    // A backup that passes the same test lifts the complaint, since the session can play on from
    // it; Run then reports the switch.
    if (std::filesystem::exists(backup, ec) && problem(backup).empty()) return {};
    return "'" + save.string() + "': " + why;
}

// Rounds to hundredths: 61 frames at 60 a second are 1.01666... seconds and print as 1.02.
std::string FormatSeconds(double t) {
    std::string s;
    JsonWriter::AppendNumber(s, std::round(t * 100.0) / 100.0);
    return s;
}

}  // namespace

// Takes the flags one by one, each with a value, and returns at the first mistake with the message
// already written. A flag given twice keeps its last value. Limits of a single flag are tested on
// the spot, rules between flags after the loop, so that `--away 60 --strategy returning` is as
// good as the other way round.
std::optional<SimulateCommand::Options> SimulateCommand::Parse(std::span<const std::string_view> args,
                                                               std::ostream& err) {
    Options o;
    bool haveSeconds = false;
    std::string_view returningFlag;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Ends the parse at once, so `--help` needs no --seconds and later words are not checked.
        // A mistake in an earlier word is still reported first, and a `-h` standing as a flag's
        // value is taken as that value.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        // Every flag takes a value, as the next word or after '='.
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        // Splits at the first '=', so `--data-dir=a=b` gives the path "a=b". Words without two
        // leading dashes are not split and fail the name test below as a whole.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Tested before the value is fetched, so a mistyped flag at the end is called unknown
        // instead of lacking a value.
        const bool known = name == "--seconds" || name == "--data-dir" || name == "--strategy" || name == "--seed" ||
                           name == "--report-every" || name == "--settings" || name == "--away" ||
                           name == "--session" || name == "--boardroom-share";
        if (!known) {
            err << "simulate: unknown " << (arg.starts_with("-") ? "flag" : "argument") << " '" << arg << "'"
                << kSeeHelp;
            return std::nullopt;
        }
        if (!inlineValue) {
            if (i + 1 == args.size()) {
                err << "simulate: " << name << " needs a value" << kSeeHelp;
                return std::nullopt;
            }
            // Steps over the value so that the loop does not take it for a flag. Whatever stands
            // there is the value, even a word starting with dashes.
            value = args[++i];
        }
        if (name == "--seconds") {
            if (!ParseNumber(value, o.seconds) || o.seconds <= 0.0) {
                err << "simulate: --seconds expects a positive number of seconds, got '" << value << "'" << kSeeHelp;
                return std::nullopt;
            }
            if (o.seconds > kMaxSeconds) {
                err << "simulate: --seconds " << value << " is more than the longest run, 2678400 (31 days)"
                    << kSeeHelp;
                return std::nullopt;
            }
            haveSeconds = true;
        } else if (name == "--report-every") {
            if (!ParseNumber(value, o.reportEvery) || o.reportEvery <= 0.0 || o.reportEvery > kMaxSeconds) {
                err << "simulate: --report-every expects a positive number of seconds up to 2678400, got '" << value
                    << "'" << kSeeHelp;
                return std::nullopt;
            }
        } else if (name == "--seed") {
            if (!ParseSeed(value, o.seed)) {
                err << "simulate: --seed expects a whole number from 0 to 4294967295, got '" << value << "'"
                    << kSeeHelp;
                return std::nullopt;
            }
        } else if (name == "--strategy") {
            if (value == "idle") {
                o.strategy = Strategy::Idle;
            } else if (value == "greedy") {
                o.strategy = Strategy::Greedy;
            } else if (value == "greedy-launch") {
                o.strategy = Strategy::GreedyLaunch;
            } else if (value == "returning") {
                o.strategy = Strategy::Returning;
            } else if (value == "tutorial") {
                o.strategy = Strategy::Tutorial;
            } else {
                err << "simulate: --strategy expects idle, greedy, greedy-launch, returning or tutorial, got '" << value
                    << "'" << kSeeHelp;
                return std::nullopt;
            }
        } else if (name == "--boardroom-share") {
            if (!ParseNumber(value, o.boardroomShare) || !(o.boardroomShare > 0.0) || o.boardroomShare > 1.0) {
                err << "simulate: --boardroom-share expects a share more than 0 and at most 1, got '" << value << "'"
                    << kSeeHelp;
                return std::nullopt;
            }
        } else if (name == "--away") {
            // A year at most: the clock's seconds stay far inside their range.
            double away = 0.0;
            // Comparing with floor refuses fractions such as 1.5, so the cast to whole seconds
            // below loses nothing.
            if (!ParseNumber(value, away) || away < 1.0 || away > kMaxAwaySeconds || away != std::floor(away)) {
                err << "simulate: --away expects whole seconds from 1 to " << static_cast<int64_t>(kMaxAwaySeconds)
                    << ", got '" << value << "'" << kSeeHelp;
                return std::nullopt;
            }
            o.awaySeconds = static_cast<int64_t>(away);
            // Remembers that a flag for the returning strategy was used, and which, for the test
            // after the loop; the later one is named when both are given.
            returningFlag = name;
        } else if (name == "--session") {
            if (!ParseNumber(value, o.sessionSeconds) || o.sessionSeconds <= 0.0) {
                err << "simulate: --session expects a positive number of seconds, got '" << value << "'" << kSeeHelp;
                return std::nullopt;
            }
            returningFlag = name;
        } else if (name == "--data-dir" || name == "--settings") {
            // An empty `--data-dir=` would otherwise pass for no folder given, and the run would
            // go to a temporary one.
            if (value.empty()) {
                err << "simulate: " << name << " needs a path" << kSeeHelp;
                return std::nullopt;
            }
            (name == "--data-dir" ? o.dataDir : o.settingsFile) = std::string(value);
        }
    }
    if (!haveSeconds) {
        err << "simulate: --seconds is required" << kSeeHelp;
        return std::nullopt;
    }
    // A given share is above 0, so a positive value shows that the flag was used.
    if (o.boardroomShare > 0.0 && o.strategy != Strategy::GreedyLaunch) {
        err << "simulate: --boardroom-share is for --strategy greedy-launch" << kSeeHelp;
        return std::nullopt;
    }
    if (!returningFlag.empty() && o.strategy != Strategy::Returning) {
        err << "simulate: " << returningFlag << " is for --strategy returning" << kSeeHelp;
        return std::nullopt;
    }
    return o;
}

// Builds the line by appending in a fixed order, taking the figures of the moment from the live
// session and what piled up since the last report from `interval`. Needs at least one delivery man
// and a lift state, which are read without a test; the quest may be missing.
std::string SimulateCommand::ReportLine(GameSession& game, double time, const Interval& interval) {
    GameState& state = game.State();
    int linesBought = 0;
    int lineManagers = 0;
    std::string workers = "[";
    for (const auto& line : *state.catwalkStates) {
        if (!line->is_active) continue;
        if (linesBought > 0) workers += ',';
        workers += std::to_string(line->levelCount);
        ++linesBought;
        lineManagers += line->is_auto ? 1 : 0;
    }
    workers += ']';
    // Starts false for an empty list, which the loop alone would leave counted as managed.
    bool shop = !state.deliveryManStates->empty();
    for (const auto& man : *state.deliveryManStates) shop = shop && man->is_auto;

    std::string s = "{\"time\":";
    JsonWriter::AppendNumber(s, time);
    s += ",\"cash\":";
    JsonWriter::AppendString(s, Utils::LNToString(state.Money(), -1));
    s += ",\"cashEarned\":";
    JsonWriter::AppendString(s, Utils::LNToString(interval.earned, -1));
    s += ",\"earnedPerSecond\":";
    // An interval of no length gives 0 instead of a division by zero; 800 earned in 60 seconds
    // gives 13.33.
    const LargeNumber perSecond = interval.seconds > 0.0 ? interval.earned / interval.seconds : LargeNumber{};
    JsonWriter::AppendString(s, Utils::LNToString(perSecond, 2));
    s += ",\"managedIncomePerSecond\":";
    JsonWriter::AppendString(s, Utils::LNToString(game.Controller().IdleApsBoosted().Value(), 2));
    s += ",\"earnedVsShown\":";
    // `shown` is the HUD's rate summed over time, so 35.5 a second over 60 seconds is 2130, and
    // 800 earned gives 0.3756, rounded to 0.376. With nothing shown there is no ratio, hence null.
    if (interval.shown.coefficient > 0.0) {
        JsonWriter::AppendNumber(s,
                                 std::round((interval.earned / interval.shown).TryParseToDouble() * 1000.0) / 1000.0);
    } else {
        s += "null";
    }
    const CarrierLimits limits = CarrierLimits::Of(game.Lines(), game.Delivery());
    s += ",\"heldBackPerSecond\":{\"lift\":";
    JsonWriter::AppendString(s, Utils::LNToString(limits.lift.heldBackPerSecond, 2));
    s += ",\"warehouse\":";
    JsonWriter::AppendString(s, Utils::LNToString(limits.warehouse.heldBackPerSecond, 2));
    s += "}";
    s += ",\"longestWithoutPurchase\":";
    // A negative value marks a run without a player, for which Run does not set the field.
    if (interval.longestWithoutPurchase >= 0.0) {
        JsonWriter::AppendNumber(s, std::round(interval.longestWithoutPurchase * 100.0) / 100.0);
    } else {
        s += "null";
    }
    s += ",\"linesBought\":" + std::to_string(linesBought);
    s += ",\"workers\":" + workers;
    s += ",\"liftLevel\":" + std::to_string(state.porterState->porterLevel);
    s += ",\"warehouseLevel\":" + std::to_string(state.deliveryManStates->front()->porterLevel);
    s += ",\"managers\":{\"lines\":" + std::to_string(lineManagers);
    s += std::string(",\"lift\":") + (state.porterState->is_auto ? "true" : "false");
    s += std::string(",\"shop\":") + (shop ? "true" : "false") + "}";

    // Without a quest the type is undefined and both amounts print as "0".
    const QuestState* quest = state.questState.get();
    const QuestType type = quest != nullptr ? quest->questType : QuestType::undefined;
    s += ",\"quest\":{\"type\":" + std::to_string(static_cast<int>(type)) + ",\"name\":";
    JsonWriter::AppendString(s, GlobalConstant::QuestName(type));
    s += ",\"current\":";
    // The flag picks the pair of fields that holds the quest's progress: the LargeNumber pair or
    // the plain integers. Current amount and target must come from the same pair to be comparable.
    const bool ln = quest != nullptr && quest->isLnTarget;
    JsonWriter::AppendString(s, ln ? Utils::LNToString(quest->lnCurrentAmount, -1)
                                   : std::to_string(quest != nullptr ? quest->currentAmount : 0));
    s += ",\"target\":";
    JsonWriter::AppendString(s, ln ? Utils::LNToString(quest->lnTargetAmount, -1)
                                   : std::to_string(quest != nullptr ? quest->targetAmount : 0));
    s += ",\"completed\":" + std::to_string(game.Quests().CompletedCount()) + "}";
    s += ",\"rocketProgress\":";
    JsonWriter::AppendString(s, Utils::LNToString(state.buildRocketProgress.Value(), -1));
    s += ",\"rocketStage\":" + std::to_string(state.rocketStageCount);
    const LaunchPreview launch = game.Launches().Preview();
    s += ",\"run\":" + std::to_string(launch.run) + ",\"investors\":";
    JsonWriter::AppendString(s, Utils::LNToString(launch.investors, -1));
    // The magnitude counts powers of 1000, so coefficient 1.2 and magnitude 2 make 1.2 x 10^6.
    // From magnitude 103 on the power of ten no longer fits a double and becomes infinity, which
    // JSON cannot express as a number.
    s += ",\"factor\":";
    // A number while a double holds it; beyond, its text as for the amounts.
    if (const double factor = launch.factor.coefficient * std::pow(10.0, 3.0 * launch.factor.magnitude);
        std::isfinite(factor)) {
        JsonWriter::AppendNumber(s, factor);
    } else {
        JsonWriter::AppendString(s, Utils::LNToString(launch.factor, -1));
    }
    const LaunchRecord& record = game.Launches().Record();
    s += ",\"boardroom\":{";
    // The enum value is the index into `boardroom`, so the order of kBoardroomUpgrades decides the
    // order of the keys and not which count is read.
    for (const BoardroomUpgrade upgrade : kBoardroomUpgrades) {
        if (upgrade != kBoardroomUpgrades.front()) s += ',';
        JsonWriter::AppendString(s, BoardroomUpgradeKey(upgrade));
        s += ':';
        s += std::to_string(record.boardroom[static_cast<std::size_t>(upgrade)]);
    }
    s += '}';
    const Achievements& achievements = game.Achievements().Rules();
    s += ",\"achievements\":{\"earned\":" + std::to_string(achievements.EarnedCount()) +
         ",\"of\":" + std::to_string(achievements.Table().size()) + ",\"incomeFactor\":";
    JsonWriter::AppendNumber(s, std::round(achievements.IncomeFactor() * 1000.0) / 1000.0);
    s += "}}";
    return s;
}

// The game is declared before the player and the quest subscription, so on a normal return these
// are destroyed before the game they refer to; keep that order. `signals` comes earlier still and
// restores the handlers last.
int SimulateCommand::Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> parsed = Parse(args, err);
    if (!parsed) return kToolExitUsage;
    const Options& o = *parsed;
    if (o.help) {
        out << kHelp;
        return kToolExitOk;
    }

    LogGameWarningsTo(err, "simulate");

    // Installed before the folder is made, so that a stop during the setup is kept and answered
    // afterwards with the cleanup, instead of killing the process.
    const StopSignals signals;
    GameSessionOptions options;
    options.dataDir = o.dataDir;
    // Only `options` gets the new path: `o.dataDir` stays empty and from here on tells that the
    // folder belongs to this run and may be deleted.
    if (options.dataDir.empty()) {
        options.dataDir = NewTemporaryFolder();
        if (options.dataDir.empty()) {
            err << "simulate: could not make a temporary folder for the game\n";
            return kToolExitFailure;
        }
        err << "simulate: no --data-dir given; playing in the new folder " << options.dataDir.string() << '\n';
    }
    options.settingsFile = o.settingsFile;
    options.seed = o.seed;
    options.lockHolder = "rocket-factory-tool simulate";
    options.tutorialFinished = o.strategy != Strategy::Tutorial;

    // A folder made just now has no save. For a named one this must come before the session
    // exists, because the game would start anew over a save that does not decode.
    if (!o.dataDir.empty()) {
        if (const std::string why = UnusableSave(options.dataDir); !why.empty()) {
            err << "simulate: the save in " << options.dataDir.string() << " could not be loaded (" << why
                << "); it was left as it is and nothing was played\n";
            return kToolExitFailure;
        }
    }

    std::unique_ptr<GameSession> game;
    try {
        game = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        err << "simulate: " << e.what() << '\n';
        // A folder made for this run and left empty goes again.
        std::error_code ec;
        // On an error is_empty returns false here, so the folder is removed only when it is known
        // to be empty. A folder named by the user is left alone.
        if (o.dataDir.empty() && std::filesystem::is_empty(options.dataDir, ec)) {
            std::filesystem::remove(options.dataDir, ec);
        }
        return kToolExitFailure;
    }
    if (game->Data().LoadedFromDamagedSave()) {
        // The backup took over from a damaged save file.
        err << "simulate: the save in " << options.dataDir.string() << " was damaged and kept aside ("
            << game->Data().DamagedSaveReason() << "); playing on from its backup\n";
    }

    std::unique_ptr<HeadlessPlayer> player;
    // These two look into the object that `player` owns, to reach the launches and the tutorial's
    // end through the concrete types. Each is set for one strategy and stays null for the others,
    // which the loop tests.
    TutorialPlayer* tutorialPlayer = nullptr;
    LaunchingPlayer* launchingPlayer = nullptr;
    switch (o.strategy) {
        case Strategy::Idle:
            break;
        case Strategy::Greedy:
            player = std::make_unique<GreedyPlayer>(*game);
            break;
        case Strategy::GreedyLaunch: {
            auto launching = std::make_unique<LaunchingPlayer>(*game, o.boardroomShare);
            launchingPlayer = launching.get();
            player = std::move(launching);
            break;
        }
        case Strategy::Returning:
            player = std::make_unique<ReturningPlayer>(*game, o.sessionSeconds, o.awaySeconds);
            break;
        case Strategy::Tutorial: {
            auto tutorial = std::make_unique<TutorialPlayer>(*game);
            tutorialPlayer = tutorial.get();
            player = std::move(tutorial);
            break;
        }
    }
    // A stop asked for: the run ends without its final save; a folder made
    // for it goes with it.
    const auto stopped = [&](int signal) {
        // The player goes first, since it was built on the game, then the game, so that both are
        // gone when the folder is removed. The result follows the shell's custom: 128 + 2 is 130
        // for SIGINT, 128 + 15 is 143 for SIGTERM. Afterwards `game` is null, so callers must
        // return at once.
        player.reset();
        game.reset();
        if (o.dataDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(options.dataDir, ec);
        }
        err << "simulate: stopped by signal " << signal << "\n";
        return 128 + signal;
    };
    // Answers a signal that came while the folder and the game were set up, before a frame is
    // played.
    if (const int signal = signals.Received()) return stopped(signal);
    std::size_t reported = 0;
    std::size_t launchesReported = 0;
    // Starts at what the loaded game already had, so that old achievements are not announced
    // again.
    std::size_t achievementsReported = game->Achievements().Rules().Record().earned.size();
    bool tutorialEndReported = false;

    // The run's time in whole frames (played) and whole seconds (away), so
    // that the report times come out exact.
    const double fps = std::round(1.0 / static_cast<double>(GameSession::kFrameSeconds));
    // At least one frame, so that even a tiny N reports once.
    const auto total = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(o.seconds * fps)));
    // At least 1, because a step of 0 would report after every frame and divide by zero after an
    // absence. At 60 frames a second the default of 60 seconds is 3600 frames.
    const auto reportFrames = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(o.reportEvery * fps)));
    const auto framesPerSecond = static_cast<uint64_t>(fps);
    uint64_t now = 0;
    uint64_t nextReport = reportFrames;
    uint64_t lastReport = 0;

    // What a frame or a return adds to the cash is earned (deliveries,
    // special rolls, the settlement of time away); the player's purchases
    // come between them and are not taken off.
    Interval interval;
    // Runs `step` and adds the rise in cash to the interval. A fall or no change adds nothing, so
    // the sum never goes down. From 1K to 1.2K it adds 200.
    const auto earnWhile = [&](const auto& step) {
        const LargeNumber before = game->State().Money();
        step();
        const LargeNumber after = game->State().Money();
        if (before < after) interval.earned = interval.earned + (after - before);
    };
    // The handler holds references to `now`, `fps` and `err`, so the subscription must end before
    // these go; it is disposed of on both ways out of the loop.
    Subscription questLog = game->Quests().Completed().Subscribe([&](const QuestCompletion& c) {
        err << "simulate: " << FormatSeconds(static_cast<double>(now) / fps) << " s: completed quest \""
            << GlobalConstant::QuestName(c.quest.questType) << "\"\n";
    });
    // Played frames since the last purchase (time away does not count).
    uint64_t sinceLastPurchase = 0;
    uint64_t longestWithoutPurchase = 0;
    // Closes the interval at `now` and opens the next. The stretch without a purchase that is
    // still running counts too and is not reset here. With purchases at 50 s and 130 s alone and a
    // report every 60 s, the line at 120 s says 70 and the one at 180 s says 80.
    const auto report = [&] {
        interval.seconds = static_cast<double>(now - lastReport) / fps;
        if (player)
            interval.longestWithoutPurchase =
                static_cast<double>(std::max(longestWithoutPurchase, sinceLastPurchase)) / fps;
        longestWithoutPurchase = 0;
        out << ReportLine(*game, static_cast<double>(now) / fps, interval) << '\n';
        interval = Interval{};
        lastReport = now;
    };
    while (now < total) {
        if (const int signal = signals.Received()) {
            out.flush();
            // Must come before stopped(), which destroys the game that feeds the subscription.
            questLog.Dispose();
            return stopped(signal);
        }
        // Read before the frame runs, since this is a reference to a live value that the frame may
        // change. Each frame adds the rate times its own length to `shown`.
        const LargeNumber& shown = game->Controller().IdleApsBoosted().Value();
        interval.shown = interval.shown + shown * static_cast<double>(GameSession::kFrameSeconds);
        earnWhile([&] { game->Frame(GameSession::kFrameSeconds); });
        ++now;
        // Goes on from the count already told, so several achievements earned in one frame are all
        // reported.
        for (const auto& earned = game->Achievements().Rules().Record().earned; achievementsReported < earned.size();
             ++achievementsReported) {
            err << "simulate: " << FormatSeconds(static_cast<double>(now) / fps) << " s: earned achievement \""
                << earned[achievementsReported].id << "\"\n";
        }
        if (player) {
            const std::size_t had = player->History().size();
            // Acts outside earnWhile, so that what it spends is not set against what the frame
            // earned.
            player->Act();
            // Counted before the test, so the frame of the purchase belongs to the stretch it
            // ends: buying on every frame gives stretches of 1 frame, shown as 0.02 s.
            ++sinceLastPurchase;
            if (player->History().size() > had) {
                longestWithoutPurchase = std::max(longestWithoutPurchase, sinceLastPurchase);
                sinceLastPurchase = 0;
            }
            const auto& bought = player->History();
            for (; reported < bought.size(); ++reported) {
                const HeadlessPlayer::Bought& b = bought[reported];
                if (!HeadlessPlayer::IsMilestone(b.kind)) continue;
                err << "simulate: " << FormatSeconds(static_cast<double>(now) / fps) << " s: bought "
                    << HeadlessPlayer::Describe(b) << '\n';
            }
            for (; launchingPlayer != nullptr && launchesReported < launchingPlayer->Launches().size();
                 ++launchesReported) {
                // The preview describes the moment before the launch, so its investors plus those
                // earned are the number held afterwards. The run's time is the last entry in the
                // launch record.
                const LaunchPreview& launch = launchingPlayer->Launches()[launchesReported].preview;
                err << "simulate: " << FormatSeconds(static_cast<double>(now) / fps) << " s: launched rocket "
                    << launch.run << " after " << game->Launches().Record().runSeconds.back()
                    << " s of its run; investors " << Utils::LNToString(launch.investors + launch.earned, -1)
                    << ", factor " << Utils::LNToString(launch.factorAfter, 2) << '\n';
            }
            if (tutorialPlayer != nullptr && !tutorialEndReported && tutorialPlayer->FinishedAt() >= 0.0) {
                tutorialEndReported = true;
                err << "simulate: " << FormatSeconds(static_cast<double>(now) / fps)
                    << " s: the tutorial has ended (a line manager hired)\n";
            }
        }
        if (now >= nextReport) {
            report();
            nextReport += reportFrames;
        }
        if (!player) continue;
        // The player leaves: the time away ends with the run at the latest.
        const int64_t wanted = std::max<int64_t>(player->LeaveFor(), 0);
        const auto away =
            static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(wanted), (total - now) / framesPerSecond));
        // The time away was cut to the whole seconds left: with 4200 frames to go at 60 a second,
        // 14400 s wanted become 70 s. Less than a second left gives 0, and the rest is played
        // frame by frame.
        if (away == 0) continue;
        // A copy, unlike the reference above, because the return can change the figure. The rate
        // at leaving is taken for the whole absence: 35.5 a second over 14400 s adds 511200 to
        // `shown`.
        const LargeNumber shownAway = game->Controller().IdleApsBoosted().Value();
        // Notes the interval's earnings, not the cash, so the difference below is what this
        // absence alone brought.
        const LargeNumber before = interval.earned;
        earnWhile([&] { game->SpendTimeAway(away); });
        interval.shown = interval.shown + shownAway * static_cast<double>(away);
        err << "simulate: " << FormatSeconds(static_cast<double>(now) / fps) << " s: away for " << away
            << " s; the return settled " << Utils::LNToString(interval.earned - before, -1) << '\n';
        now += static_cast<uint64_t>(away) * framesPerSecond;
        sinceLastPurchase = 0;
        // One report for an absence over several report times.
        if (now >= nextReport) {
            report();
            // Goes to the first multiple of the interval after `now`: with 3600 frames per report
            // and a return at frame 882000, 882000 / 3600 is 245, so the next is due at 246 x 3600
            // = 885600. Adding a single step could leave it in the past and bring a line on each
            // of the next frames.
            nextReport = (now / reportFrames + 1) * reportFrames;
        }
    }
    // Covers a run that ends between report times: 150 s with a report every 60 s gives lines at
    // 60, 120 and 150. A run ending on a report time is not told twice.
    if (lastReport != now) report();
    out.flush();
    questLog.Dispose();

    // Game time ran ahead of the real clock; the save is dated when it is
    // really written, or the next start would find it in the future.
    if (FakeClock* clock = game->Clock()) {
        const int64_t realNow = SystemClock().UnixNow();
        // Moves the clock back but never forward; one at or behind the real time is left.
        if (clock->UnixNow() > realNow) clock->Set(realNow);
    }

    if (o.strategy == Strategy::Tutorial && TutorialProgress::Phase() == 0) {
        err << "simulate: the run ended in the tutorial's guided first phase; the game saves nothing before its end\n";
        return kToolExitOk;
    }
    if (!game->SaveAndWait()) {
        const std::string& why = game->Saves().Controller().Storage().LastWriteError();
        err << "simulate: the game could not be saved to " << game->SavePath().string()
            << (why.empty() ? std::string() : ": " + why) << '\n';
        return kToolExitFailure;
    }
    // A folder made for the run stays, with the save in it, so that a later run can go on from it
    // through --data-dir.
    return kToolExitOk;
}

}  // namespace rf
