/*
 * Runs the tool's `offline` command on a save in a temporary folder and checks its exit status,
 * its output and the files it leaves. WriteFactory prepares the save, Settle runs the command and
 * parses its one line of JSON, and ReadSave decodes what is on disk afterwards, so printed and
 * saved figures can be compared. Status 0 means the absence was settled, 1 that the folder or its
 * save could not be used, and 2 that the arguments or the requested time were refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tool/ToolProcess.h"
#include "common/TestNames.h"
#include "control/GameSession.h"
#include "engine/Clock.h"
#include "engine/DataFolderLock.h"
#include "engine/TestTempDir.h"
#include "state/FiniteBooster.h"
#include "state/GameConfig.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"

namespace rf {
namespace {

using rf::testing::BadArgs;
using rf::testing::RunTool;
using rf::testing::TestTempDir;
using rf::testing::ToolRun;
using ::testing::HasSubstr;

constexpr int32_t kSavedAt = 1'700'000'000;

// Binary mode keeps the bytes exact for the before-and-after comparisons. A file that cannot be
// opened reads as an empty string, so compare against text known not to be empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A factory run by managers on two lines, the lift and the delivery man,
// saved with the game's pass phrase; `lineStock` waits in each line.
void WriteFactory(const std::filesystem::path& dir, bool liftManager = true, int32_t savedAt = kSavedAt) {
    // CompleteState runs before the lines below, which index the catwalk list and dereference the
    // porter and the delivery men.
    GameState game;
    SaveManager::CompleteState(game);
    for (std::size_t i = 0; i < 2; ++i) {
        CatwalkState& line = *(*game.catwalkStates)[i];
        line.is_active = true;
        line.is_auto = true;
        line.levelCount = 25;
        line.catwalkMoney.SetValue(LargeNumber(4000.0));
    }
    game.porterState->porterLevel = 10;
    game.porterState->is_auto = liftManager;
    for (auto& man : *game.deliveryManStates) man->is_auto = true;
    // The save and each of its lines carry the same time, so the whole factory has been away
    // equally long.
    game.file_updated_time = savedAt;
    for (auto& line : *game.catwalkStates) line->lastSaveTime = savedAt;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // save is complete before a tool is started on it.
    std::ofstream(dir / "saves", std::ios::binary)
        << StringCipher::Encrypt(SaveDocument::Write(game), GameConfig::Current().savePassPhrase) << '\n';
}

// Undoes WriteFactory: the newline it puts after the encrypted text is removed, then the rest is
// decoded with the same pass phrase. Ownership of the state passes to the caller; tests that read
// back a save written by the tool check for null before using it.
std::unique_ptr<GameState> ReadSave(const std::filesystem::path& dir) {
    std::string text = ReadFile(dir / "saves");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    DecodedSave decoded = LocalSaveController::Decode(text, GameConfig::Current().savePassPhrase, INT32_MAX);
    return std::move(decoded.state);
}

// Rebuilds the amount from its two numeric parts rather than from the display text in `short`, so
// that sums and equality can be checked without rounding for display.
LargeNumber Amount(const nlohmann::json& j) {
    return LargeNumber::Raw(j.at("coefficient").get<double>(), j.at("magnitude").get<int>());
}

// The shared path for runs that should succeed. It insists on status 0, a single output line and
// exactly four top-level fields: timeSpent, welcomeBack, minedOffline and cash. The checks are
// EXPECT because gtest's ASSERT macros need a function returning void; after a failed run the
// parse throws instead, which also fails the test.
nlohmann::json Settle(const TestTempDir& dir, const std::string& seconds, bool write = false) {
    std::vector<std::string> args{"offline", "--data-dir", dir.Path().string(), "--seconds", seconds};
    if (write) args.push_back("--write");
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    const nlohmann::json line = nlohmann::json::parse(run.out);
    EXPECT_EQ(line.size(), 4u) << line;
    EXPECT_TRUE(line.at("minedOffline").at("short").is_string());
    EXPECT_TRUE(line.at("cash").at("short").is_string());
    return line;
}

// The welcome back is offered for more than 60 seconds away, not for 60; the
// folder is left as it was without --write.
TEST(OfflineCommand, SettlesTheTimeAwayAndOffersTheWelcomeBackAfterAMinute) {
    TestTempDir dir;
    WriteFactory(dir.Path());
    const std::string before = ReadFile(dir / "saves");

    // The runs in this test all start from the same save, because none of them passes --write. The
    // 61 seconds are therefore a whole absence, not one second after the first 60.
    const nlohmann::json minute = Settle(dir, "60");
    EXPECT_EQ(minute.at("timeSpent"), 60);
    EXPECT_EQ(minute.at("welcomeBack"), false);
    const nlohmann::json longer = Settle(dir, "61");
    EXPECT_EQ(longer.at("timeSpent"), 61);
    EXPECT_EQ(longer.at("welcomeBack"), true);
    EXPECT_GT(Amount(longer.at("minedOffline")), LargeNumber{});

    const nlohmann::json day = Settle(dir, "86400");
    EXPECT_GT(Amount(day.at("minedOffline")), Amount(longer.at("minedOffline")));
    EXPECT_EQ(ReadFile(dir / "saves"), before) << "nothing is written without --write";
    // A listing of just the save shows that no backup or lock file stays behind either.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"saves"});
}

// With --write the settled game is saved: its cash is the printed cash, the
// cash before plus what the delivery men brought in.
TEST(OfflineCommand, WriteSavesTheSettledGame) {
    TestTempDir dir;
    WriteFactory(dir.Path());
    // Read before the tool runs, because the run below replaces the save.
    const LargeNumber cashBefore = ReadSave(dir.Path())->Money();

    const nlohmann::json hour = Settle(dir, "3600", true);
    const auto saved = ReadSave(dir.Path());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Money(), Amount(hour.at("cash")));
    // The cash already includes the offline earnings, so the printed amounts must add up exactly:
    // cash before plus minedOffline gives cash.
    EXPECT_EQ(Amount(hour.at("cash")), cashBefore + Amount(hour.at("minedOffline")));
    EXPECT_EQ(saved->file_updated_time, kSavedAt) << "dated at the save's time, never ahead of it";
    EXPECT_TRUE(std::filesystem::exists(dir / "saves.bak")) << "the previous save is kept";

    // Settled time is not settled again.
    const nlohmann::json again = Settle(dir, "0");
    // The second run adds zero seconds to the folder the first one wrote. If the hour were still
    // pending in the save, it would show up here as new earnings.
    EXPECT_EQ(Amount(again.at("cash")), Amount(hour.at("cash")));
    EXPECT_TRUE(Amount(again.at("minedOffline")).IsZero());
}

// Without a lift manager the lines' earnings stay in their stock: money
// arrives only from the warehouse, and no offer opens.
TEST(OfflineCommand, NoOfferWithoutALiftManager) {
    TestTempDir dir;
    WriteFactory(dir.Path(), false);
    // Two hours are far past the 60-second threshold, so the missing lift manager is what keeps
    // the offer closed.
    EXPECT_EQ(Settle(dir, "7200").at("welcomeBack"), false);
}

// A game holds the folder: a tool that would write to it says who holds it
// and exits with 1, the save as it was.
TEST(OfflineCommand, AToolOnAFolderAGameHoldsIsTurnedAwayAndWritesNothing) {
    TestTempDir dir;
    WriteFactory(dir.Path());
    const std::string save = ReadFile(dir / "saves");
    // The lock is held by this test's own process until the end of the test, which is why the
    // expected holder is built from getpid() and why both commands meet a locked folder.
    const DataFolderLock game(dir.Path(), "rocket-factory");
    const std::string holder = "rocket-factory (process " + std::to_string(::getpid()) + ")";
    // `simulate` has no --write flag here: it saves its game without being asked, so it must be
    // turned away as well.
    const std::vector<std::vector<std::string>> commands{
        {"offline", "--data-dir", dir.Path().string(), "--seconds", "3600", "--write"},
        {"simulate", "--data-dir", dir.Path().string(), "--seconds", "5"}};
    for (const auto& args : commands) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_THAT(run.err, HasSubstr("in use by " + holder)) << args[0];
        EXPECT_EQ(ReadFile(dir / "saves"), save) << args[0];
    }
}

// The game opened right after offline --write finds the game the tool
// printed: its cash, a booster with the time away less to run, and a save
// that is not from the future (no repair of its time, no lost welcome back).
TEST(OfflineCommand, AGameOpenedAfterWriteShowsThePrintedGame) {
    TestTempDir dir;
    // Taken once, so that the save's date, the booster's start and the expected values below share
    // one reference point.
    const int32_t now = static_cast<int32_t>(SystemClock().UnixNow());
    WriteFactory(dir.Path(), true, now);
    {
        std::unique_ptr<GameState> game = ReadSave(dir.Path());
        auto booster = std::make_unique<FiniteBooster>();
        booster->coof = 2.0f;
        // The booster has run for 100 of its 14,400 seconds when the save is made.
        booster->startTime = now - 100;
        booster->duration = 4 * 3600;
        game->finiteBoosters.push_back(std::move(booster));
        std::ofstream(dir / "saves", std::ios::binary | std::ios::trunc)
            << StringCipher::Encrypt(SaveDocument::Write(*game), GameConfig::Current().savePassPhrase) << '\n';
    }
    const nlohmann::json settled = Settle(dir, "7200", true);
    const auto saved = ReadSave(dir.Path());
    ASSERT_NE(saved, nullptr);
    // The two hours must not be added to the save's date, or a game on the system clock would find
    // a save from the future.
    EXPECT_LE(saved->file_updated_time, static_cast<int32_t>(SystemClock().UnixNow()));
    ASSERT_EQ(saved->finiteBoosters.size(), 1u);
    // The absence is taken from the booster by moving its start back 7,200 seconds, while its
    // duration stays as it was.
    EXPECT_EQ(saved->finiteBoosters[0]->startTime, now - 100 - 7200);

    GameSessionOptions options;
    options.dataDir = dir.Path();
    options.systemClock = true;
    options.tutorialFinished = false;
    // This session reads the real clock, as a player's game would, so a save dated ahead of now
    // would be noticed on load.
    GameSession game(options);
    for (const std::string& repair : game.Saves().Controller().LastLoad().repairs)
        EXPECT_EQ(repair.find("file_updated_time"), std::string::npos) << repair;
    const LargeNumber printed = Amount(settled.at("cash"));
    // The managers go on earning between the tool's run and this load, so the cash may exceed the
    // printed amount, but by less than a thousandth of it.
    EXPECT_GE(game.State().Money(), printed);
    EXPECT_LT(game.State().Money(), printed * 1.001) << "only the seconds since the tool ran are added";
    const FiniteBooster& booster = *game.State().finiteBoosters.at(0);
    // Remaining time is 14,400 - 100 - 7,200 = 7,100 seconds, measured from the `now` taken at the
    // start.
    EXPECT_EQ(booster.startTime + booster.duration - now, 4 * 3600 - 100 - 7200);
}

struct LoadFailure {
    const char* name;
    std::string saveText;  // empty: no file
    std::string message;
};

class OfflineLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

// The run passes --write, so an unchanged folder shows that a failed load stops the command before
// it writes.
TEST_P(OfflineLoadFailure, ExitsWithOneAndLeavesTheFolderAlone) {
    const LoadFailure& c = GetParam();
    TestTempDir dir;
    if (!c.saveText.empty()) std::ofstream(dir / "saves", std::ios::binary) << c.saveText;
    const ToolRun run = RunTool({"offline", "--data-dir", dir.Path().string(), "--seconds", "3600", "--write"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(c.message));
    if (!c.saveText.empty()) {
        EXPECT_EQ(ReadFile(dir / "saves"), c.saveText);
    }
    // The count catches stray files: nothing may be created in an empty folder, and no backup may
    // appear beside an unreadable save.
    EXPECT_EQ(dir.FileNames().size(), c.saveText.empty() ? 0u : 1u);
}

TEST(OfflineCommand, ADataDirThatIsAFileIsNamedSo) {
    TestTempDir dir;
    std::ofstream(dir / "file") << "x";
    const ToolRun run = RunTool({"offline", "--data-dir", (dir / "file").string(), "--seconds", "5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("is not a folder"));
}

// The WrongPhrase row is properly encrypted text under another phrase, so it gets past the point
// where the garbage row can fail.
INSTANTIATE_TEST_SUITE_P(Saves, OfflineLoadFailure,
                         ::testing::Values(LoadFailure{"Missing", "", "does not exist"},
                                           LoadFailure{"NotBase64", "garbage!\n", "could not be loaded"},
                                           LoadFailure{"WrongPhrase",
                                                       StringCipher::Encrypt("{}", "Other-Phrase1") + "\n",
                                                       "could not be loaded"}),
                         [](const auto& param) { return std::string(param.param.name); });

class OfflineBadArgs : public ::testing::TestWithParam<BadArgs> {};

TEST_P(OfflineBadArgs, ExitsWithTwoAndSaysWhatIsWrong) {
    TestTempDir dir;
    // The folder holds a good save, so status 2 can only come from the arguments.
    WriteFactory(dir.Path());
    std::vector<std::string> args = {"offline"};
    // The table is built before a temporary folder exists, so its rows write DIR and the real path
    // is put in here.
    for (const std::string& a : GetParam().args) args.push_back(a == "DIR" ? dir.Path().string() : a);
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(Args, OfflineBadArgs,
                         ::testing::Values(BadArgs{{"--data-dir", "DIR"}, "--seconds is required"},
                                           BadArgs{{"--seconds", "60"}, "--data-dir is required"},
                                           BadArgs{{"--data-dir", "DIR", "--seconds"}, "--seconds needs a value"},
                                           BadArgs{{"--data-dir", "DIR", "--seconds", "-1"}, "got '-1'"},
                                           BadArgs{{"--data-dir", "DIR", "--seconds", "1.5"}, "got '1.5'"},
                                           BadArgs{{"--data-dir", "DIR", "--seconds", "315360001"}, "got '315360001'"},
                                           BadArgs{{"--data-dir=", "--seconds", "5"}, "--data-dir needs a path"},
                                           BadArgs{{"--data-dir", "DIR", "--seconds", "5", "--fast"},
                                                   "unknown flag '--fast'"}),
                         [](const auto& p) { return testing::ArgsName(p.param.args); });

// The game's times are 32-bit Unix seconds: a save from 2036 cannot be taken
// ten years on.
TEST(OfflineCommand, AnAbsenceBeyondTheClocksEndIsRefused) {
    // The number of seconds is acceptable by itself; the sum is not: 2,100,000,000 + 100,000,000
    // is 2,200,000,000, past the 32-bit maximum of 2,147,483,647. The refusal therefore needs the
    // save's own time, yet it still exits with 2.
    TestTempDir dir;
    WriteFactory(dir.Path(), true, 2'100'000'000);
    const ToolRun run = RunTool({"offline", "--data-dir", dir.Path().string(), "--seconds", "100000000"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("past its end"));
}

TEST(OfflineCommand, HelpDescribesTheLine) {
    const ToolRun run = RunTool({"help", "offline"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\"welcomeBack\""));
    EXPECT_THAT(run.out, HasSubstr("--write"));
    EXPECT_THAT(run.out, HasSubstr("\"short\""));
}

}  // namespace
}  // namespace rf
