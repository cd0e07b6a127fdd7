/*
 * Runs the tool's simulate command and judges it from outside: by exit status, by the JSON lines
 * on standard output, by the messages on standard error and by the files left in the data folder.
 * Reports go through JsonLines and mostly on into ExpectReportShape, so a test adds just the
 * values it cares about. Status 0 means the run finished, 2 a wrong command line, 1 a save or
 * settings file that stopped it. The tests share no folder, so their order does not matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TestTempDir.h"
#include "tools/ToolProcess.h"

namespace rf {
namespace {

using rf::testing::RunTool;
using rf::testing::TestTempDir;
using rf::testing::ToolRun;
using ::testing::HasSubstr;

// Parses one JSON value per output line. A blank or non-JSON line makes parse throw, which fails
// the test, so this also proves that messages stay off standard output.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Every report line has the documented fields with their types.
void ExpectReportShape(const nlohmann::json& r) {
    // An ASSERT here leaves just this helper, and the calling test goes on. A missing field is
    // harsher: at() throws and ends the test.
    ASSERT_TRUE(r.is_object()) << r;
    EXPECT_TRUE(r.at("time").is_number());
    EXPECT_TRUE(r.at("cash").is_string());
    EXPECT_TRUE(r.at("managedIncomePerSecond").is_string());
    EXPECT_TRUE(r.at("linesBought").is_number_integer());
    EXPECT_TRUE(r.at("workers").is_array());
    // One worker count per bought line: with no line bought the array must still be there, and
    // empty.
    EXPECT_EQ(r.at("workers").size(), r.at("linesBought").get<std::size_t>());
    EXPECT_TRUE(r.at("liftLevel").is_number_integer());
    EXPECT_TRUE(r.at("warehouseLevel").is_number_integer());
    EXPECT_TRUE(r.at("managers").at("lines").is_number_integer());
    EXPECT_TRUE(r.at("managers").at("lift").is_boolean());
    EXPECT_TRUE(r.at("managers").at("shop").is_boolean());
    EXPECT_TRUE(r.at("cashEarned").is_string());
    const auto& quest = r.at("quest");
    EXPECT_TRUE(quest.at("type").is_number_integer());
    EXPECT_TRUE(quest.at("name").is_string());
    EXPECT_TRUE(quest.at("current").is_string());
    EXPECT_TRUE(quest.at("target").is_string());
    EXPECT_TRUE(quest.at("completed").is_number_integer());
    EXPECT_EQ(quest.size(), 5u) << quest;
    EXPECT_TRUE(r.at("rocketProgress").is_string());
    EXPECT_TRUE(r.at("rocketStage").is_number_integer());
    // The checks above touch twelve top-level names, so a new report field has to be added both
    // there and to this count.
    EXPECT_EQ(r.size(), 12u) << "no field beyond the documented ones: " << r;
}

TEST(SimulateCommand, GreedyRunReportsEveryIntervalAndSavesTheGame) {
    TestTempDir dir;
    // 90 seconds at one report per 30 give three lines, timed 30, 60 and 90; these are exact in a
    // double, so plain equality works below.
    const ToolRun run = RunTool({"simulate", "--seconds", "90", "--report-every", "30", "--strategy", "greedy",
                                 "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ExpectReportShape(lines[i]);
        EXPECT_EQ(lines[i].at("time").get<double>(), 30.0 * static_cast<double>(i + 1));
    }
    // The built-in player bought the first line at once and works it.
    EXPECT_GE(lines.front().at("linesBought").get<int>(), 1);
    EXPECT_GT(lines.back().at("workers").at(0).get<int>(), 1);
    EXPECT_THAT(run.err, HasSubstr("bought line 1 for 10"));
    EXPECT_TRUE(std::filesystem::exists(dir / "saves"));

    // The next run continues the saved game.
    const ToolRun again = RunTool({"simulate", "--seconds", "1", "--data-dir", dir.Path().string()});
    ASSERT_EQ(again.status, 0) << again.err;
    const auto next = JsonLines(again.out);
    ASSERT_EQ(next.size(), 1u);
    // Time counts from the start of this run: 1, not 91, although the game already holds 90
    // seconds of play.
    EXPECT_EQ(next[0].at("time").get<double>(), 1.0) << "a final line when N is not a multiple of T";
    // A fresh game would report no workers at all, so equality also proves that the save was read
    // back.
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
        EXPECT_EQ(l.at("cash"), "20");
        EXPECT_EQ(l.at("linesBought"), 0);
        EXPECT_EQ(l.at("liftLevel"), 1);
        EXPECT_EQ(l.at("managers").at("lift"), false);
    }
    // The preferences are those the tutorial's end leaves.
    std::ifstream prefs(dir / "prefs.json");
    const auto p = nlohmann::json::parse(prefs);
    EXPECT_EQ(p.at("ints").at("tutor_phase_key"), 2);
    EXPECT_EQ(p.at("ints").at("key_tutor_finished"), 1);
}

TEST(SimulateCommand, WithoutADataDirItPlaysInANewTemporaryFolder) {
    const ToolRun run = RunTool({"simulate", "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string marker = "playing in the new folder ";
    const auto at = run.err.find(marker);
    // Must stop here when the marker is absent: npos plus the marker's length would wrap round to
    // a small offset and cut a meaningless path.
    ASSERT_NE(at, std::string::npos) << run.err;
    // The path runs from the end of the marker to the end of its line. With the 26-character
    // marker at 0 and the newline at 32, the length is 32 - 0 - 26 = 6.
    const std::string folder = run.err.substr(at + marker.size(), run.err.find('\n', at) - at - marker.size());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "saves")) << folder;
    // No TestTempDir owns this folder, so the test deletes it; the error code keeps a failed
    // delete from throwing.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// One wrong command line: the words after simulate, and a piece of the message that standard error
// must contain.
struct BadFlag {
    std::vector<std::string> args;
    std::string message;
};

// GoogleTest prints parameters with this operator; the brackets tell an empty argument, shown as
// [], from a missing one.
std::ostream& operator<<(std::ostream& os, const BadFlag& c) {
    for (const auto& a : c.args) os << '[' << a << ']';
    return os;
}

class SimulateBadFlag : public ::testing::TestWithParam<BadFlag> {};

TEST_P(SimulateBadFlag, ExitsWithTwoAndSaysWhatIsWrong) {
    std::vector<std::string> args = {"simulate"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
}

// Cases about other flags pass a good --seconds 5 first, or the missing duration could be reported
// instead. The nan case matters because a plain test for a value at or below zero lets it through:
// comparisons with NaN are false.
INSTANTIATE_TEST_SUITE_P(
    Flags, SimulateBadFlag,
    ::testing::Values(BadFlag{{}, "--seconds is required"}, BadFlag{{"--seconds"}, "--seconds needs a value"},
                      BadFlag{{"--seconds", "0"}, "--seconds expects a positive number of seconds, got '0'"},
                      BadFlag{{"--seconds", "ten"}, "got 'ten'"}, BadFlag{{"--seconds", "nan"}, "got 'nan'"},
                      BadFlag{{"--seconds", "5", "--strategy", "lazy"},
                              "--strategy expects idle or greedy, got 'lazy'"},
                      BadFlag{{"--seconds", "5", "--seed", "-1"}, "--seed expects a whole number"},
                      BadFlag{{"--seconds", "5", "--report-every", "-3"}, "--report-every expects a positive number"},
                      BadFlag{{"--seconds", "5", "--data-dir="}, "--data-dir needs a path"},
                      BadFlag{{"--seconds", "5", "--fast"}, "unknown flag '--fast'"},
                      BadFlag{{"--seconds", "5", "extra"}, "unknown argument 'extra'"}));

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
    const auto started = std::chrono::system_clock::now();
    const ToolRun run = RunTool({"simulate", "--seconds", "1200", "--report-every", "600", "--strategy", "greedy",
                                 "--data-dir", dir.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (const auto& l : lines) ExpectReportShape(l);
    const auto& last = lines.back();
    EXPECT_EQ(last.at("quest").at("type"), 14) << last;
    EXPECT_EQ(last.at("quest").at("name"), "Build Rocket Stage #2");
    EXPECT_EQ(last.at("quest").at("completed"), 1);
    EXPECT_EQ(last.at("rocketStage"), 1);
    EXPECT_NE(last.at("rocketProgress"), "0");
    EXPECT_NE(last.at("cashEarned"), "0");
    EXPECT_THAT(run.err, HasSubstr("completed quest \"Build Rocket Stage #1\""));

    const ToolRun decoded = RunTool({"save", "decode", (dir / "saves").string()});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const auto save = nlohmann::json::parse(decoded.out);
    EXPECT_EQ(save.at("questState").at("questType"), 14);
    EXPECT_EQ(save.at("rocketStageCount"), 1);
    // Allows the run 60 real seconds. A save dated by game time would lie about 1200 seconds after
    // the start and exceed this limit.
    const auto written = std::chrono::system_clock::to_time_t(started) + 60;
    EXPECT_LE(save.at("file_updated_time").get<int64_t>(), static_cast<int64_t>(written))
        << "20 minutes of game time do not date the save in the future";
}

// A save that cannot be loaded is not played over: the run stops with 1 and
// the file stays as it was.
TEST(SimulateCommand, ASaveThatCannotBeLoadedStopsTheRun) {
    TestTempDir dir;
    { std::ofstream(dir / "saves") << "not a save at all\n"; }
    // The stream above is a temporary that closes at the end of its statement, so the text is
    // written out before the tool opens the file.
    const ToolRun run = RunTool({"simulate", "--seconds", "5", "--data-dir", dir.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("could not be loaded"));
    std::ifstream in(dir / "saves");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a save at all\n");
    // The directory listing leaves out . and .., so a count of 1 means the save alone: no
    // preferences, backup or log.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing written beside it";
}

TEST(SimulateCommand, BrokenSettingsFailNamingTheFileAndLeaveTheSaveAlone) {
    TestTempDir dir;
    { std::ofstream(dir / "bad.json") << R"({"games": [ {"gameType": 0} ]})"; }
    // The settings text is well-formed JSON, so it is the content that gets refused; that ends
    // with 1, as an unloadable save does, and not with the 2 of a wrong flag.
    const ToolRun run = RunTool(
        {"simulate", "--seconds", "1", "--data-dir", dir.Path().string(), "--settings", (dir / "bad.json").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("bad.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "saves"));
}

}  // namespace
}  // namespace rf
