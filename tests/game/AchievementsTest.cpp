/*
 * Plays real game sessions to check that an achievement is earned once, multiplies the income of
 * the lines and outlives the session. Most of the work is in EarnFirstWorkers, which buys workers
 * up to the lowest target and leaves the game just past it. The tests then play on, restart,
 * export and import, or damage the record file. What must survive is copied out before the game is
 * destroyed, because Rules() refers into the running game.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "control/extras/AchievementTracker.h"
#include "control/extras/GameExtras.h"
#include "game/GameFixture.h"
#include "state/AchievementRecord.h"

namespace rf::testing {
namespace {

// Reads in binary so the bytes arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AchievementsGame : public GameFixture {
protected:
    // Goes through the current game on each call, so it follows a restart; a reference kept across
    // game.reset() would dangle.
    const Achievements& Rules() { return game->Achievements().Rules(); }

    // The achievement of workers on a line with the lowest target.
    std::size_t FirstWorkersAchievement() {
        // The table size stands for "none found yet". It is tested before the target is compared,
        // so the table is not read past its end. Of equal targets the first one stays.
        std::size_t found = Rules().Table().size();
        for (std::size_t i = 0; i < Rules().Table().size(); ++i) {
            const AchievementSettings& a = Rules().Table()[i];
            if (a.kind == AchievementKind::line_workers &&
                (found == Rules().Table().size() || a.target < Rules().Table()[found].target))
                found = i;
        }
        EXPECT_LT(found, Rules().Table().size()) << "the shipped settings have one";
        return found;
    }

    // Counts the entries instead of looking for one, so an achievement recorded twice shows up as
    // 2.
    int Times(const std::string& id) {
        int n = 0;
        for (const auto& e : Rules().Record().earned) n += e.id == id ? 1 : 0;
        return n;
    }

    // Line 0's income over its income without the lasting factor.
    double LineFactor() {
        // Both incomes are taken at the same worker count, so the line's own income cancels out
        // and the multiplier remains. The division is done in LargeNumber and only the ratio
        // becomes a double.
        MinerGenerator& line = Line(0);
        return (line.APSRP().Value() / line.GetPureAPS(line.GetMinerCount().Value())).TryParseToDouble();
    }

    // A game whose line 0 has just reached the first workers achievement.
    std::size_t EarnFirstWorkers() {
        // Stops one worker short first and runs a frame, to show that the achievement does not
        // come early. With a target of 10 the loop ends at 9, and the purchase after that frame
        // brings the tenth. A frame must follow each step because the check below it looks at what
        // that frame did.
        StartWithFirstLine();
        const std::size_t i = FirstWorkersAchievement();
        const AchievementSettings& a = Rules().Table()[i];
        const int target = static_cast<int>(a.target.TryParseToDouble());
        State().playerMoney.SetValue(LargeNumber(1.0, 5));
        while (LineState(0).levelCount < target - 1) EXPECT_EQ(game->Shop().BuyWorker(Line(0)), PurchaseResult::Bought);
        game->Frame();
        EXPECT_FALSE(Rules().IsEarned(i)) << "one worker short";
        EXPECT_EQ(game->Shop().BuyWorker(Line(0)), PurchaseResult::Bought);
        game->Frame();
        EXPECT_TRUE(Rules().IsEarned(i)) << "on the frame the line has " << target << " workers";
        return i;
    }
};

TEST_F(AchievementsGame, IsEarnedOnTheFrameItsConditionHoldsOnceAndItsRewardApplies) {
    const std::size_t i = EarnFirstWorkers();
    const AchievementSettings& a = Rules().Table()[i];
    EXPECT_EQ(Times(a.id), 1);
    EXPECT_EQ(Rules().Record().earned.back().at, Clock::UnixNow());
    // A factor of 1 would let the next comparison pass without any reward, so the test stops here
    // in that case.
    ASSERT_GT(Rules().IncomeFactor(), 1.0);
    EXPECT_NEAR(LineFactor(), Rules().IncomeFactor(), 1e-9) << "every line's income is multiplied";

    // The condition keeps holding, and a line bought later has the factor too.
    const int earned = Rules().EarnedCount();
    // One more worker keeps the line above its target, where a check that forgot the earlier award
    // would record it again.
    EXPECT_EQ(game->Shop().BuyWorker(Line(0)), PurchaseResult::Bought);
    State().playerMoney.SetValue(LargeNumber(1.0, 5));
    ASSERT_EQ(game->Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    // The condition is never true, so the run goes on until its time is up.
    RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(Times(a.id), 1);
    // Other achievements may be earned meanwhile, so the total may grow but not shrink.
    EXPECT_GE(Rules().EarnedCount(), earned);
    MinerGenerator& second = Line(1);
    EXPECT_NEAR((second.APSRP().Value() / second.GetPureAPS(second.GetMinerCount().Value())).TryParseToDouble(),
                Rules().IncomeFactor(), 1e-9);
}

TEST_F(AchievementsGame, SurvivesARestartWithItsRewardAndIsNotEarnedAgain) {
    const std::size_t i = EarnFirstWorkers();
    const std::string id = Rules().Table()[i].id;
    // The save is finished and pending file work flushed before the record is read from disk, or
    // the comparison could see an older file.
    ASSERT_TRUE(game->SaveAndWait());
    game->FlushFiles();
    // A copy, not a reference: it is compared again after this game is gone.
    const AchievementRecord record = Rules().Record();
    EXPECT_EQ(AchievementRecord::FromJson(ReadText(dir / "achievements.json")), record);
    const double factor = Rules().IncomeFactor();

    // The old session ends before the new one opens the same directory.
    game.reset();
    Start();
    EXPECT_TRUE(Rules().IsEarned(i));
    EXPECT_EQ(Rules().IncomeFactor(), factor);
    EXPECT_NEAR(LineFactor(), factor, 1e-9) << "from the first frame, time away included";
    RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(Times(id), 1);
    // Compares the whole entry, so the time of earning must also come through the restart
    // unchanged.
    EXPECT_EQ(Rules().Record().earned.front(), record.earned.front());
}

TEST_F(AchievementsGame, MovesWithAnExportAndImport) {
    const std::size_t i = EarnFirstWorkers();
    ASSERT_TRUE(game->SaveAndWait());
    const ExportOutcome exported = Export(dir.Path());
    ASSERT_TRUE(exported.ok) << exported.error;
    const AchievementRecord record = Rules().Record();
    game.reset();

    GameSessionOptions options = Options();
    // A separate data directory gives a new game without the achievement, so what appears later
    // can only come from the import.
    options.dataDir = dir / "elsewhere";
    Start(options);
    EXPECT_FALSE(Rules().IsEarned(i));
    ASSERT_TRUE(game->Extras().ImportSave(ReadText(exported.path)).ok);
    // The import is not expected to be complete when ImportSave returns. Frames and file work take
    // turns here until the imported game is ready.
    for (int f = 0; f < 10; ++f) {
        game->Frame();
        game->FlushFiles();
    }
    ASSERT_TRUE(game->Data().IsDataReady().Value());
    EXPECT_EQ(Rules().Record(), record);
    EXPECT_TRUE(Rules().IsEarned(i));

    game.reset();
    // Uses the same options again, so this session opens the directory the import wrote to.
    Start(options);
    EXPECT_EQ(Rules().Record(), record) << "read back from the imported file";
    EXPECT_NEAR(LineFactor(), Rules().IncomeFactor(), 1e-9);
}

TEST_F(AchievementsGame, ADamagedRecordFallsBackToItsBackupAndIsKeptAside) {
    const std::size_t i = EarnFirstWorkers();
    ASSERT_TRUE(game->SaveAndWait());
    game->FlushFiles();
    const AchievementRecord record = Rules().Record();
    // The game has to be gone before its files are changed by hand, so that it cannot write over
    // them.
    game.reset();
    // The backup holds the record as written; the file itself is damaged.
    std::filesystem::copy_file(dir / "achievements.json", dir / "achievements.json.bak",
                               std::filesystem::copy_options::overwrite_existing);
    // This is still valid JSON, but the id is a number instead of a text, so the damage shows only
    // when the fields are read. The temporary stream closes at the end of the statement, which
    // puts the text on disk before Start.
    std::ofstream(dir / "achievements.json", std::ios::trunc) << R"({"earned": [{"id": 7}]})";

    Start();
    EXPECT_TRUE(Rules().IsEarned(i));
    EXPECT_EQ(Rules().Record(), record);
    // Exactly one file must carry the damaged prefix: the bad record is kept, and kept once.
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        aside += e.path().filename().string().starts_with("achievements.json.damaged-") ? 1 : 0;
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace rf::testing
