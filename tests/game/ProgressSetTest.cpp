#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TestNames.h"
#include "control/launch/RocketLaunch.h"
#include "engine/DataFolderLock.h"
#include "game/GameFixture.h"
#include "numbers/Utils.h"
#include "state/LaunchRecord.h"
#include "state/ProgressSet.h"
#include "state/SaveRepair.h"

extern char** environ;

namespace rf::testing {
namespace {

// Every name in the folder but the lock, which is not the player's.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != std::string(DataFolderLock::kFileName)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ProgressSetGame : public GameFixture {
protected:
    // A played game in the folder with every file of the set and its backup.
    void PlayAndSaveTwice() {
        Start();
        game->RunFor(2.0);
        ASSERT_TRUE(game->SaveAndWait());
        game->Launches().Save();
        game->RunFor(1.0);
        ASSERT_TRUE(game->SaveAndWait());
        game.reset();
    }
};

struct Blocker {
    const char* name;
    bool fifo;  // else a link to /dev/zero
};

class ProgressSetUnreadable : public ProgressSetGame, public ::testing::WithParamInterface<Blocker> {};

// Each file of the set, and each backup, replaced by something that is not
// a regular file: the game refuses to start at once, naming it, and leaves
// every file as it was.
TEST_P(ProgressSetUnreadable, EveryFileOfTheSetIsRefusedAtOnceAndNothingIsWritten) {
    for (const ProgressSet::File& file : ProgressSet::kFiles) {
        for (const std::string& name :
             {std::string(file.name), std::string(file.name) + std::string(ProgressSet::kBackupSuffix)}) {
            SCOPED_TRACE(name);
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directories(dir.Path());
            const std::filesystem::path path = dir / name;
            if (GetParam().fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            } else {
                std::filesystem::create_symlink("/dev/zero", path);
            }
            const auto before = Names(dir.Path());
            const auto started = std::chrono::steady_clock::now();
            try {
                Start();
                ADD_FAILURE() << "the game started";
            } catch (const ProgressSet::Unavailable& e) {
                EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
            }
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
            EXPECT_EQ(Names(dir.Path()), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgressSetUnreadable,
                         ::testing::Values(Blocker{"Fifo", true}, Blocker{"DevZero", false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct OtherUserRun {
    int status = -1;
    std::string err;
};

// The built tool as the user nobody, as a player meets files a start with
// sudo left behind (root reads any file, so only another user shows it).
OtherUserRun ToolAsNobody(const std::vector<std::string>& toolArgs, const std::filesystem::path& errFile) {
    std::vector<std::string> args{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", RF_TOOL_PATH};
    args.insert(args.end(), toolArgs.begin(), toolArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    OtherUserRun run;
    const int spawned = posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = std::string("setpriv: ") + std::strerror(spawned);
        return run;
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.err = TestTempDir::Read(errFile);
    return run;
}

// The save read whole by an earlier start, now out of reach (another
// user's file, or the disk failing): the set stays as it is.
TEST_F(ProgressSetGame, ASaveThatCannotBeOpenedKeepsEveryFileAndWritesNothing) {
    PlayAndSaveTwice();
    const auto before = Names(dir.Path());
    const std::string save = TestTempDir::Read(dir / "saves");
    const std::string backup = TestTempDir::Read(dir / "saves.bak");
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod((dir / "saves").c_str(), 0), 0);
        EXPECT_THROW(Start(), ProgressSet::Unavailable);
        ::chmod((dir / "saves").c_str(), 0644);
        EXPECT_EQ(Names(dir.Path()), before);
        EXPECT_EQ(TestTempDir::Read(dir / "saves"), save);
        return;
    }
    // Root's save and backup in a folder the player may write.
    for (const char* name : {"saves", "saves.bak"}) ASSERT_EQ(::chmod((dir / name).c_str(), 0600), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename() != "saves" && e.path().filename() != "saves.bak") ::chmod(e.path().c_str(), 0666);
    const TestTempDir logs;
    const OtherUserRun run =
        ToolAsNobody({"simulate", "--data-dir", dir.Path().string(), "--seconds", "5"}, logs / "err");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot open '" + (dir / "saves").string() + "': Permission denied"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing was"), std::string::npos) << run.err;
    EXPECT_EQ(Names(dir.Path()), before);
    EXPECT_EQ(TestTempDir::Read(dir / "saves"), save);
    EXPECT_EQ(TestTempDir::Read(dir / "saves.bak"), backup);
}

// The save and launches.json as a start finds them. A count with no
// investors would play a later run's rocket for nothing; investors with no
// count are what a save imported alone leaves, and still one game.
TEST_F(ProgressSetGame, AStartOnFilesThatDisagreeWritesNothingAndNamesThem) {
    struct Case {
        const char* name;
        bool save;
        bool investors;
        int32_t launches;
        bool refused;
    };
    for (const Case& c :
         {Case{"count without investors", true, false, 2, true}, Case{"count without a save", false, false, 3, true},
          Case{"investors without a count", true, true, 0, false}, Case{"one run's set", true, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        if (c.save) {
            GameState state;
            SaveManager::CompleteState(state);
            if (c.investors)
                for (auto& line : *state.catwalkStates) line->prestige = LargeNumber(40.0);
            state.file_updated_time = static_cast<int32_t>(kGameStart);
            WriteSave(state);
        }
        LaunchRecord record;
        record.launches = c.launches;
        std::ofstream(dir / std::string(LaunchRecord::kFileName)) << record.ToJson();
        const auto before = Names(dir.Path());
        const std::string launches = TestTempDir::Read(dir / std::string(LaunchRecord::kFileName));

        if (!c.refused) {
            EXPECT_NO_THROW(Start());
            EXPECT_EQ(game->Launches().Record().launches, c.launches);
            game.reset();
            continue;
        }
        // A start as the player's own (the tutorial's progress is theirs to write).
        GameSessionOptions options = Options();
        options.tutorialFinished = false;
        try {
            Start(options);
            ADD_FAILURE() << "the game played the mixed set";
        } catch (const ProgressSet::Disagreeing& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("launches.json counts " + std::to_string(c.launches) + " launches"), std::string::npos)
                << what;
            EXPECT_NE(what.find("the save holds no investors"), std::string::npos) << what;
            EXPECT_NE(what.find("wrote nothing"), std::string::npos) << what;
        }
        EXPECT_EQ(Names(dir.Path()), before);
        EXPECT_EQ(TestTempDir::Read(dir / std::string(LaunchRecord::kFileName)), launches);
    }
}

// One game per folder: the second says who holds it and writes nothing;
// once the first is gone the folder is free again.
TEST_F(ProgressSetGame, ASecondSessionOnTheFolderIsTurnedAwayNamingTheFirst) {
    PlayAndSaveTwice();
    Start();
    const std::string save = TestTempDir::Read(dir / "saves");
    GameSessionOptions second = Options();
    second.lockHolder = "rocket-factory-tool simulate";
    try {
        GameSession other(second);
        ADD_FAILURE() << "a second session started";
    } catch (const FolderInUse& e) {
        const std::string expected = "rocket-factory (process " + std::to_string(::getpid()) + ")";
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(dir.Path().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(TestTempDir::Read(dir / "saves"), save);
    game.reset();
    EXPECT_NO_THROW(GameSession again(second));
}

// The largest game the loader accepts: investors at the top magnitude and
// the most launches. Every figure stays finite and right (no "x0", no run
// number wrapped), and the grown rocket stays in range.
TEST_F(ProgressSetGame, AGameAtTheTopOfTheRangeLoadsAndShowsItsRealFigures) {
    const LargeNumber investors = LargeNumber::Raw(5.0, SaveRepair::kMaxMagnitude);
    {
        GameState state;
        SaveManager::CompleteState(state);
        for (auto& line : *state.catwalkStates) line->prestige = investors;
        CatwalkState& first = *state.catwalkStates->front();
        first.is_active = true;
        first.is_auto = true;
        state.file_updated_time = static_cast<int32_t>(kGameStart);
        WriteSave(state);
    }
    LaunchRecord record;
    record.launches = LaunchRecord::kMaxLaunches;
    std::ofstream(dir / std::string(LaunchRecord::kFileName)) << record.ToJson();

    Start();
    EXPECT_FALSE(game->Data().LoadedFromDamagedSave()) << game->Data().DamagedSaveReason();
    const LaunchPreview preview = game->Launches().Preview();
    EXPECT_EQ(preview.run, LaunchRecord::kMaxLaunches + 1);
    EXPECT_EQ(preview.investors, investors);
    ASSERT_TRUE(std::isfinite(preview.factor.coefficient));
    EXPECT_EQ(preview.factor, LargeNumber(1.0) + investors * game->Settings().prestigeCoef);
    // What the HUD shows after "income x".
    EXPECT_EQ(Utils::LNToString(preview.factor, 2), Utils::LNToString(investors * game->Settings().prestigeCoef, 2));
    for (const LargeNumber& target : game->Settings().rocketStagesMilestones) {
        EXPECT_TRUE(std::isfinite(target.coefficient));
        EXPECT_GT(target.magnitude, 1000) << "3^" << LaunchRecord::kMaxLaunches << " times the first rocket";
        EXPECT_LE(target.magnitude, SaveRepair::kMaxMagnitude);
    }
    game->RunFor(3.0);
    EXPECT_TRUE(std::isfinite(Line(0).GetAps().coefficient));
    EXPECT_GE(Line(0).GetAps().magnitude, SaveRepair::kMaxMagnitude - 1) << "the investors multiply its income";
}

}  // namespace
}  // namespace rf::testing
