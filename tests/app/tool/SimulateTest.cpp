/*
 * Runs the `simulate` command, which plays the game for a number of game seconds with a chosen
 * strategy, and checks the JSON report lines, the progress messages and the files left in the data
 * folder. JsonLines parses standard output and ExpectReportShape checks the fields of a report;
 * the tests then look at what each strategy achieved. Reports go to standard output and messages
 * to standard error. Status 1 stands for files that cannot be used, 2 for bad arguments, and a
 * stopped run exits with 128 plus the signal's number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/tool/ToolProcess.h"
#include "common/TestNames.h"
#include "engine/TestTempDir.h"

namespace rf {
namespace {

using rf::testing::BadArgs;
using rf::testing::RunTool;
using rf::testing::TestTempDir;
using rf::testing::ToolRun;
using ::testing::HasSubstr;

// Expects one complete JSON value on each line. A line that is not JSON makes the parser throw,
// which fails the calling test; empty output gives an empty list, so callers check the count
// first.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Every report line has the documented fields with their types.
void ExpectReportShape(const nlohmann::json& r) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. Missing fields make
    // `at` throw, which ends the test.
    ASSERT_TRUE(r.is_object()) << r;
    EXPECT_TRUE(r.at("time").is_number());
    EXPECT_TRUE(r.at("cash").is_string());
    EXPECT_TRUE(r.at("managedIncomePerSecond").is_string());
    EXPECT_TRUE(r.at("linesBought").is_number_integer());
    EXPECT_TRUE(r.at("workers").is_array());
    // One entry for each bought line, so a game without lines has an empty array.
    EXPECT_EQ(r.at("workers").size(), r.at("linesBought").get<std::size_t>());
    EXPECT_TRUE(r.at("liftLevel").is_number_integer());
    EXPECT_TRUE(r.at("warehouseLevel").is_number_integer());
    EXPECT_TRUE(r.at("managers").at("lines").is_number_integer());
    EXPECT_TRUE(r.at("managers").at("lift").is_boolean());
    EXPECT_TRUE(r.at("managers").at("shop").is_boolean());
    EXPECT_TRUE(r.at("cashEarned").is_string());
    EXPECT_TRUE(r.at("earnedPerSecond").is_string());
    // This ratio and the field after it may be null when there is nothing to measure: an idle run,
    // for example, has no player whose purchases could be timed.
    EXPECT_TRUE(r.at("earnedVsShown").is_number() || r.at("earnedVsShown").is_null());
    EXPECT_TRUE(r.at("longestWithoutPurchase").is_number() || r.at("longestWithoutPurchase").is_null());
    EXPECT_TRUE(r.at("heldBackPerSecond").at("lift").is_string());
    EXPECT_TRUE(r.at("heldBackPerSecond").at("warehouse").is_string());
    const auto& quest = r.at("quest");
    EXPECT_TRUE(quest.at("type").is_number_integer());
    EXPECT_TRUE(quest.at("name").is_string());
    EXPECT_TRUE(quest.at("current").is_string());
    EXPECT_TRUE(quest.at("target").is_string());
    EXPECT_TRUE(quest.at("completed").is_number_integer());
    EXPECT_EQ(quest.size(), 5u) << quest;
    EXPECT_TRUE(r.at("rocketProgress").is_string());
    EXPECT_TRUE(r.at("rocketStage").is_number_integer());
    EXPECT_GE(r.at("run").get<int>(), 1);
    EXPECT_TRUE(r.at("investors").is_string());
    EXPECT_GE(r.at("factor").get<double>(), 1.0);
    // The loop proves that six upgrades are present and the size check below that there is no
    // seventh. An upgrade added to the report has to be added in both places.
    for (const char* upgrade : {"managers", "liftStart", "startLines", "videoBoosters", "specialUnits", "timeAway"})
        EXPECT_GE(r.at("boardroom").at(upgrade).get<int>(), 0) << upgrade;
    EXPECT_EQ(r.at("boardroom").size(), 6u);
    const nlohmann::json& achievements = r.at("achievements");
    EXPECT_LE(achievements.at("earned").get<int>(), achievements.at("of").get<int>());
    EXPECT_GE(achievements.at("incomeFactor").get<double>(), 1.0);
    EXPECT_EQ(achievements.size(), 3u) << achievements;
    // Counts the top-level fields, so a field added to the report fails here until it is checked
    // above and the number raised.
    EXPECT_EQ(r.size(), 21u) << "no field beyond the documented ones: " << r;
}

TEST(SimulateCommand, GreedyRunReportsEveryIntervalAndSavesTheGame) {
    TestTempDir dir;
    const ToolRun run = RunTool({"simulate", "--seconds", "90", "--report-every", "30", "--strategy", "greedy",
                                 "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    // 90 seconds at one report every 30 make three lines, at 30, 60 and 90. The times are compared
    // exactly, so reports may not drift from their interval.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ExpectReportShape(lines[i]);
        EXPECT_EQ(lines[i].at("time").get<double>(), 30.0 * static_cast<double>(i + 1));
    }
    // The built-in player bought the first line at once and works it.
    EXPECT_GE(lines.front().at("linesBought").get<int>(), 1);
    // The first line starts with one worker, so more than one shows that the player also spends
    // money on upgrades.
    EXPECT_GT(lines.back().at("workers").at(0).get<int>(), 1);
    EXPECT_THAT(run.err, HasSubstr("bought line 1 for 10"));
    EXPECT_TRUE(std::filesystem::exists(dir / "saves"));

    // The next run continues the saved game.
    const ToolRun again = RunTool({"simulate", "--seconds", "1", "--data-dir", dir.Path().string()});
    ASSERT_EQ(again.status, 0) << again.err;
    const auto next = JsonLines(again.out);
    ASSERT_EQ(next.size(), 1u);
    // Time counts from the start of each run, not of the game: the second run reports 1, not 91.
    EXPECT_EQ(next[0].at("time").get<double>(), 1.0) << "a final line when N is not a multiple of T";
    // The second run names no strategy and so plays idle. Equal workers and lift level show that
    // the game was loaded from the save and that nothing was bought since.
    EXPECT_EQ(next[0].at("workers"), lines.back().at("workers")) << "idle buys nothing";
    EXPECT_EQ(next[0].at("liftLevel"), lines.back().at("liftLevel"));
}

TEST(SimulateCommand, IdleRunOnANewGameBuysNothing) {
    TestTempDir dir;
    const ToolRun run =
        RunTool({"simulate", "--seconds", "10", "--report-every", "5", "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        ExpectReportShape(l);
        // A new game starts with 20 in cash, and without a player or managers it neither earns nor
        // spends, so both reports show the same amount.
        EXPECT_EQ(l.at("cash"), "20");
        EXPECT_TRUE(l.at("longestWithoutPurchase").is_null()) << "no player";
        EXPECT_EQ(l.at("linesBought"), 0);
        EXPECT_EQ(l.at("liftLevel"), 1);
        EXPECT_EQ(l.at("managers").at("lift"), false);
    }
    // The preferences are those the tutorial's end leaves.
    std::ifstream prefs(dir / "prefs.json");
    // An untouched game must still write its preferences, or the next start would take the player
    // for a new one.
    const auto p = nlohmann::json::parse(prefs);
    EXPECT_EQ(p.at("ints").at("tutor_phase_key"), 2);
    EXPECT_EQ(p.at("ints").at("key_tutor_finished"), 1);
}

TEST(SimulateCommand, WithoutADataDirItPlaysInANewTemporaryFolder) {
    const ToolRun run = RunTool({"simulate", "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string marker = "playing in the new folder ";
    const auto at = run.err.find(marker);
    ASSERT_NE(at, std::string::npos) << run.err;
    // Cuts the folder's path out of the message: from the end of the marker up to the line break.
    // With the marker at 0, its 26 characters and a line break at 40, the path is the 14
    // characters in between.
    const std::string folder = run.err.substr(at + marker.size(), run.err.find('\n', at) - at - marker.size());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "saves")) << folder;
    std::error_code ec;
    // A run that ends normally keeps its folder, so the test removes it. The error code overload
    // keeps a failed clean-up from throwing.
    std::filesystem::remove_all(folder, ec);
}

class SimulateBadFlag : public ::testing::TestWithParam<BadArgs> {};

// Needs no folder: the arguments are refused before play starts, which the empty standard output
// confirms.
TEST_P(SimulateBadFlag, ExitsWithTwoAndSaysWhatIsWrong) {
    std::vector<std::string> args = {"simulate"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(GetParam().says));
}

// The rows cover missing values, wrong forms, ranges, and flags that belong to another strategy.
// `nan` deserves its own row because C and C++ number parsers accept it although it is no
// duration. The longest run is 31 x 86,400 = 2,678,400 seconds, so 2678400.5 is just over it.
// Values are written both as a separate argument and after an equals sign.
INSTANTIATE_TEST_SUITE_P(
    Flags, SimulateBadFlag,
    ::testing::Values(
        BadArgs{{}, "--seconds is required"}, BadArgs{{"--seconds"}, "--seconds needs a value"},
        BadArgs{{"--seconds", "0"}, "--seconds expects a positive number of seconds, got '0'"},
        BadArgs{{"--seconds", "ten"}, "got 'ten'"}, BadArgs{{"--seconds", "nan"}, "got 'nan'"},
        BadArgs{{"--seconds", "5", "--strategy", "lazy"},
                "--strategy expects idle, greedy, greedy-launch, returning or tutorial, got 'lazy'"},
        BadArgs{{"--seconds", "5", "--strategy", "returning", "--away", "0"},
                "--away expects whole seconds from 1 to 31536000, got '0'"},
        BadArgs{{"--seconds", "5", "--strategy", "returning", "--away", "1.5"}, "got '1.5'"},
        BadArgs{{"--seconds", "5", "--strategy", "returning", "--away", "1e9"}, "got '1e9'"},
        BadArgs{{"--seconds", "5", "--strategy", "returning", "--session=-2"},
                "--session expects a positive number of seconds, got '-2'"},
        BadArgs{{"--seconds", "5", "--away", "60"}, "--away is for --strategy returning"},
        BadArgs{{"--seconds", "5", "--boardroom-share", "0.5"}, "--boardroom-share is for --strategy greedy-launch"},
        BadArgs{{"--seconds", "5", "--strategy", "greedy-launch", "--boardroom-share", "1.5"},
                "--boardroom-share expects a share more than 0 and at most 1, got '1.5'"},
        BadArgs{{"--seconds", "5", "--strategy", "greedy", "--session", "60"}, "--session is for --strategy returning"},
        BadArgs{{"--seconds", "5", "--seed", "-1"}, "--seed expects a whole number"},
        BadArgs{{"--seconds", "5", "--report-every", "-3"}, "--report-every expects a positive number"},
        BadArgs{{"--seconds", "5", "--data-dir="}, "--data-dir needs a path"},
        BadArgs{{"--seconds", "5", "--fast"}, "unknown flag '--fast'"},
        BadArgs{{"--seconds", "5", "extra"}, "unknown argument 'extra'"},
        BadArgs{{"--seconds", "1e20"}, "--seconds 1e20 is more than the longest run, 2678400 (31 days)"},
        BadArgs{{"--seconds", "2678400.5"}, "is more than the longest run"},
        BadArgs{{"--seconds", "5", "--report-every", "1e300"}, "up to 2678400, got '1e300'"}),
    [](const auto& p) { return testing::ArgsName(p.param.args); });

TEST(SimulateCommand, AnEndlessSettingsFileIsRefusedNotReadForEver) {
    const ToolRun run = RunTool({"simulate", "--seconds", "1", "--settings", "/dev/zero"});
    // The flag itself is well formed and the file is what cannot be used, hence status 1 and not
    // 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("/dev/zero: the settings file is not a regular file"));
}

// Stopped, a run without --data-dir leaves no folder behind.
TEST(SimulateCommand, StoppedBySignalItRemovesItsTemporaryFolder) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string marker = "playing in the new folder ";
        // The 2,000,000 seconds stay under the longest run allowed but are long enough for the
        // signal to arrive in the middle of play. The marker is the line that names the folder, so
        // the folder is known by the time the run is stopped.
        const ToolRun run = RunTool({"simulate", "--seconds", "2000000"}, marker, signal);
        // Follows the shell convention: 143 for SIGTERM (15) and 130 for SIGINT (2).
        EXPECT_EQ(run.status, 128 + signal) << run.err;
        const auto at = run.err.find(marker);
        ASSERT_NE(at, std::string::npos) << run.err;
        const std::string folder = run.err.substr(at + marker.size(), run.err.find('\n', at) - at - marker.size());
        // Unlike a run that ends normally, a stopped one has to clean up the temporary folder it
        // made.
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
        EXPECT_THAT(run.err, HasSubstr("stopped by signal"));
    }
}

// The earned figure is what reached the cash, per second of the interval,
// beside the HUD's figure: with managers on everything it follows the HUD.
TEST(SimulateCommand, TheEarnedFigureStandsBesideTheHudsAndFollowsIt) {
    TestTempDir dir;
    const ToolRun run = RunTool({"simulate", "--seconds", "600", "--report-every", "120", "--strategy", "greedy",
                                 "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    const auto& last = lines.back();
    ExpectReportShape(last);
    ASSERT_TRUE(last.at("earnedVsShown").is_number()) << last;
    // Uses the last report, when the greedy player has had the most time to hire managers. The
    // band is wide because purchases change the shown income within an interval, while the earned
    // figure is spread over all of it.
    const double ratio = last.at("earnedVsShown").get<double>();
    EXPECT_GT(ratio, 0.5) << last;
    EXPECT_LT(ratio, 1.5) << last;
    EXPECT_NE(last.at("earnedPerSecond"), "0");
    // The greedy player buys every few seconds in the first minutes.
    for (const auto& l : lines) {
        // Reading the value as a number throws on null, so this also shows that a player was there
        // to be timed. The upper bound equals one report interval.
        EXPECT_GE(l.at("longestWithoutPurchase").get<double>(), 0.0) << l;
        EXPECT_LT(l.at("longestWithoutPurchase").get<double>(), 120.0) << l;
    }
}

// The returning player plays a session, goes to the background and comes
// back: the absence shows as one report after the return, with the time
// away counted, and its money settled by the game's return.
TEST(SimulateCommand, AReturningPlayerIsAwayBetweenSessions) {
    TestTempDir dir;
    // One cycle is 200 seconds of play and 1,000 away. The second session runs from 1,200 to
    // 1,400, and its absence would last until 2,400 but ends with the run at 1,500.
    const ToolRun run = RunTool({"simulate", "--seconds", "1500", "--report-every", "100", "--strategy", "returning",
                                 "--session", "200", "--away", "1000", "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    std::vector<double> times;
    for (const auto& l : lines) {
        ExpectReportShape(l);
        times.push_back(l.at("time").get<double>());
    }
    // 200 s played, 1000 away (one line after the return), then the rest
    // played until the run's end, where the second absence is cut short.
    EXPECT_EQ(times, (std::vector<double>{100, 200, 1200, 1300, 1400, 1500})) << run.out;
    EXPECT_THAT(run.err, HasSubstr("200 s: away for 1000 s; the return settled "));
    EXPECT_THAT(run.err, HasSubstr("1400 s: away for 100 s"));
    // Index 2 is the report at 1,200 seconds, the first after the return. It covers the whole
    // absence, so its earnings include what the return settled.
    EXPECT_NE(lines[2].at("cashEarned"), "0") << "the absence brought money";
    // The lift manager must have been hired in the first 200 seconds of play; without one, the
    // lines' money would not reach the cash while the player is away.
    EXPECT_TRUE(lines[2].at("managers").at("lift").get<bool>());
}

// The tutorial strategy starts a new player's game and plays the tutorial to
// its end; the preferences keep what the tutorial wrote.
TEST(SimulateCommand, TheTutorialStrategyPlaysTheTutorialToItsEnd) {
    TestTempDir dir;
    // The report interval equals the run's length, so the checks rest on the messages and the
    // files rather than on the reports.
    const ToolRun run = RunTool({"simulate", "--seconds", "600", "--report-every", "600", "--strategy", "tutorial",
                                 "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("s: the tutorial has ended (a line manager hired)"));
    EXPECT_THAT(run.err, HasSubstr("completed quest \"Hire Conveyer Manager\""));
    std::ifstream prefs(dir / "prefs.json");
    const auto p = nlohmann::json::parse(prefs);
    // The same key an idle run on a new game leaves at 1, reached here by playing the tutorial
    // instead of skipping it.
    EXPECT_EQ(p.at("ints").at("key_tutor_finished"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "saves"));

    // Cut off in the guided phase, nothing is saved, as in the game.
    TestTempDir early;
    // Ten seconds are too few to finish the guided phase, and the second folder is fresh, so a
    // save found there could only come from this run.
    const ToolRun cut =
        RunTool({"simulate", "--seconds", "10", "--strategy", "tutorial", "--data-dir", early.Path().string()});
    // Being cut off is not an error: the status is 0 and a message tells the user why there is no
    // save.
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_THAT(cut.err, HasSubstr("saves nothing before its end"));
    EXPECT_FALSE(std::filesystem::exists(early / "saves"));
}

TEST(SimulateCommand, HelpDescribesTheReport) {
    const ToolRun run = RunTool({"simulate", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("managedIncomePerSecond"));
    EXPECT_THAT(run.out, HasSubstr("--data-dir"));
}

// An eager player builds the rocket's first stage within twenty minutes: the
// reports show the quest moving on and the rocket growing, and the save holds
// the same, dated when it was written rather than at the game time played.
TEST(SimulateCommand, TheReportsShowTheQuestsAndTheRocketAsTheSaveHoldsThem) {
    TestTempDir dir;
    const ToolRun run = RunTool({"simulate", "--seconds", "1200", "--report-every", "600", "--strategy", "greedy",
                                 "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (const auto& l : lines) ExpectReportShape(l);
    const auto& last = lines.back();
    // The type is the quest's number in the game's data and the name its display text. Both are
    // checked, along with the count of completed quests, which must be 1 because only the first
    // stage is done.
    EXPECT_EQ(last.at("quest").at("type"), 14) << last;
    EXPECT_EQ(last.at("quest").at("name"), "Build Rocket Stage #2");
    EXPECT_EQ(last.at("quest").at("completed"), 1);
    EXPECT_EQ(last.at("rocketStage"), 1);
    EXPECT_NE(last.at("rocketProgress"), "0");
    EXPECT_NE(last.at("cashEarned"), "0");
    EXPECT_THAT(run.err, HasSubstr("completed quest \"Build Rocket Stage #1\""));

    // The save is read through the tool's own decode command, so this also shows that the two
    // commands agree on the file's format and pass phrase.
    const ToolRun decoded = RunTool({"save", "decode", (dir / "saves").string()});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const auto save = nlohmann::json::parse(decoded.out);
    EXPECT_EQ(save.at("questState").at("questType"), 14);
    EXPECT_EQ(save.at("rocketStageCount"), 1);
    // Taken after the run, so a save dated when it was written cannot be later. The simulation
    // finishes long before 20 real minutes pass, so a date moved on by the 1,200 game seconds
    // would exceed it.
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    EXPECT_LE(save.at("file_updated_time").get<int64_t>(), static_cast<int64_t>(now))
        << "20 minutes of game time do not date the save in the future";
}

// The launching player finishes a small rocket, launches it and plays on:
// the reports carry the run, the investors and their factor.
TEST(SimulateCommand, GreedyLaunchLaunchesEachFinishedRocketAndPlaysOn) {
    TestTempDir dir;
    // Starts from the shipped settings and changes only the first game's rocket and launch values,
    // so the rest of the balance is the real one.
    std::ifstream in(std::filesystem::path(RF_SOURCE_DIR) / "assets" / "settings.json");
    nlohmann::json asset = nlohmann::json::parse(in);
    // Low milestones let the player finish a rocket within the 600 seconds; the launch settings
    // below double the rocket's growth, so each later one is larger.
    asset["games"][0]["rocketStagesMilestones"] = nlohmann::json::array({100, 200, 300, 400, 500});
    asset["games"][0]["launch"] = {{"investorsFactor", 1}, {"investorsRoot", 0.5}, {"rocketGrowth", 2}};
    asset["games"][0]["launch"]["boardroom"] = {
        {"managers", {{"firstPrice", 1}, {"priceGrowth", 2}, {"levels", 3}, {"step", 0.1}}},
        {"liftStart", {{"firstPrice", 1}, {"priceGrowth", 2}, {"levels", 3}, {"step", 2}}},
        {"startLines", {{"firstPrice", 1}, {"priceGrowth", 2}, {"levels", 3}, {"step", 1}}},
        {"videoBoosters", {{"firstPrice", 1}, {"priceGrowth", 2}, {"levels", 3}, {"step", 1}}},
        {"specialUnits", {{"firstPrice", 1}, {"priceGrowth", 2}, {"levels", 3}, {"step", 1}}},
        {"timeAway", {{"firstPrice", 1}, {"priceGrowth", 2}, {"levels", 3}, {"step", 1}}}};
    // The temporary stream closes at the end of the statement, so the settings are complete before
    // the tool reads them.
    std::ofstream(dir / "small-rocket.json") << asset.dump();
    // The data folder is a subfolder that the test does not create, so the tool has to make it.
    // Keeping it apart from the settings file also leaves the game's files on their own.
    const ToolRun run = RunTool({"simulate", "--seconds", "600", "--report-every", "300", "--strategy", "greedy-launch",
                                 "--boardroom-share", "0.25", "--settings", (dir / "small-rocket.json").string(),
                                 "--data-dir", (dir / "game").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (const auto& l : lines) ExpectReportShape(l);
    EXPECT_THAT(run.err, HasSubstr("launched rocket 1 after"));
    EXPECT_THAT(run.err, HasSubstr("launched rocket 2 after"));
    const auto& last = lines.back();
    // Runs count from 1, so two launches put the player in run 3 at least.
    EXPECT_GE(last.at("run").get<int>(), 3) << last;
    EXPECT_NE(last.at("investors"), "0");
    // The factor stays above 1 only while investors are left. With a share of 0.25 the player may
    // spend at most a quarter of them on a boardroom level, so buying levels cannot use them up.
    EXPECT_GT(last.at("factor").get<double>(), 1.0) << "a quarter at most is spent on a level";
    // The sum accepts either upgrade, because which one is bought first is not what matters here.
    EXPECT_GT(last.at("boardroom").at("managers").get<int>() + last.at("boardroom").at("liftStart").get<int>(), 0)
        << last;
    EXPECT_TRUE(std::filesystem::exists(dir / "game" / "launches.json"));
}

// A save that cannot be loaded is not played over: the run stops with 1 and
// the file stays as it was.
TEST(SimulateCommand, ASaveThatCannotBeLoadedStopsTheRun) {
    TestTempDir dir;
    { std::ofstream(dir / "saves") << "not a save at all\n"; }
    // The folder is given without any strategy: even an idle run would write a save at its end, so
    // loading must fail before play starts.
    const ToolRun run = RunTool({"simulate", "--seconds", "5", "--data-dir", dir.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("could not be loaded"));
    std::ifstream in(dir / "saves");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a save at all\n");
    // Counts the folder's entries, with the default-constructed iterator as the end. One entry
    // means no preferences, backup or lock file was left beside the bad save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing written beside it";
}

TEST(SimulateCommand, BrokenSettingsFailNamingTheFileAndLeaveTheSaveAlone) {
    TestTempDir dir;
    { std::ofstream(dir / "bad.json") << R"({"games": [ {"gameType": 0} ]})"; }
    // The settings file is valid JSON whose only game lacks nearly all of its values, so it fails
    // on content rather than on syntax. Settings are needed before a game can start, so the folder
    // must not receive a save.
    const ToolRun run = RunTool(
        {"simulate", "--seconds", "1", "--data-dir", dir.Path().string(), "--settings", (dir / "bad.json").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("bad.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "saves"));
}

}  // namespace
}  // namespace rf
