#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "control/extras/GameExtras.h"
#include "game/GameFixture.h"
#include "progress/QuestChain.h"
#include "progress/QuestTracker.h"
#include "state/GameStatistics.h"
#include "state/QuestState.h"

namespace rf::testing {
namespace {

class GameExtrasTest : public GameFixture {
protected:
    std::filesystem::path StatisticsFile() const { return dir / std::string(GameStatistics::kFileName); }
    GameStatistics ReadStatistics() const {
        std::ifstream in(StatisticsFile());
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return GameStatistics::FromJson(text);
    }
    const GameStatistics& Statistics() { return game->Extras().Statistics().Current(); }
    // The record is read on the storage's worker; tests run faster than it.
    void WaitForRecord() {
        // Flushing first makes the loaded check meaningful. A failed ASSERT leaves only this
        // helper, so the calling test would still run on.
        game->FlushFiles();
        ASSERT_TRUE(game->Extras().Statistics().IsLoaded());
    }

    // A game saved an hour ago whose line, lift and delivery men all run on
    // managers, so the return is settled and offered.
    // `onScreen`: the game is shown, and its welcome back's earnings are
    // uncollected until "Collect"; `edit` changes the save first.
    void StartAnHourAfterAManagedSave(bool onScreen = false, const std::function<void(GameState&)>& edit = {}) {
        auto saved = std::make_unique<GameState>();
        SaveManager::CompleteState(*saved);
        CatwalkState& line = *(*saved->catwalkStates)[0];
        line.is_active = line.is_auto = true;
        line.levelCount = 1;
        saved->porterState->is_auto = true;
        for (auto& man : *saved->deliveryManStates) man->is_auto = true;
        saved->file_updated_time = static_cast<int32_t>(kGameStart - 3600);
        for (auto& l : *saved->catwalkStates) l->lastSaveTime = saved->file_updated_time;
        if (edit) edit(*saved);
        WriteSave(*saved);
        Start();
        game->Extras().SetHoldsUncollected(onScreen);
        game->Frame();
        game->Frame();
        WaitForRecord();
    }
};

TEST_F(GameExtrasTest, TheRecordCountsPlayAndIsKeptAcrossRuns) {
    StartWithFirstLine();
    // Cash whose every unit shows in the amount's three decimals: the cash
    // is announced only when those change.
    State().playerMoney.SetValue(LargeNumber(20.0, 1));
    ASSERT_EQ(game->Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    ASSERT_EQ(game->Shop().HireLiftManager(), PurchaseResult::Bought);
    ASSERT_EQ(game->Shop().HireWarehouseManager(), PurchaseResult::Bought);
    game->Frame();
    ASSERT_EQ(game->Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    game->Controller().AddBoosterToState(2.0f, 7200, true);  // a video watched to the end
    WaitForRecord();
    const LargeNumber before = Cash();
    const LargeNumber earnedBefore = Statistics().totalEarned;
    game->RunFor(60.0);
    const LargeNumber earned = Cash() - before;
    ASSERT_GT(earned, LargeNumber{});

    const GameStatistics s = Statistics();  // a copy: the game goes before it is read again
    EXPECT_EQ(s.linesBought, 2);
    EXPECT_EQ(s.managersHired, 3);
    EXPECT_EQ(s.videosWatched, 1);
    // Both differences of amounts near twenty thousand: equal to well within a unit.
    EXPECT_NEAR((s.totalEarned - earnedBefore).TryParseToDouble(), earned.TryParseToDouble(), 1e-3);
    EXPECT_GT(s.bestIncomePerSecond, LargeNumber{});
    EXPECT_NEAR(s.secondsPlayed, 60.0, 0.5);

    // Leaving writes the record; the next run goes on from it.
    game.reset();
    const GameStatistics kept = ReadStatistics();
    EXPECT_EQ(kept.totalEarned, s.totalEarned);
    EXPECT_EQ(kept.managersHired, 3);
    Start();
    WaitForRecord();
    game->RunFor(1.0);
    EXPECT_EQ(Statistics().linesBought, 2);
    EXPECT_NEAR(Statistics().secondsPlayed, 61.0, 0.5);
    EXPECT_EQ(Statistics().videosWatched, 1);
}

TEST_F(GameExtrasTest, AGameOlderThanItsRecordCountsWhatItHolds) {
    StartAnHourAfterAManagedSave();
    game->RunFor(1.0);
    EXPECT_EQ(Statistics().linesBought, 1);
    // No record file exists here, so the counts come from the save: the line's manager, the lift's
    // and the delivery men's make 3.
    EXPECT_EQ(Statistics().managersHired, 3);
}

TEST_F(GameExtrasTest, ADamagedRecordIsKeptAsideAndItsBackupUsed) {
    {
        GameStatistics s;
        s.linesBought = 7;
        std::ofstream(StatisticsFile().string() + ".bak") << s.ToJson() << '\n';
        // Valid JSON with text where a count belongs. Both streams are temporaries, closed at the
        // end of their statements, so the files are complete before the game starts.
        std::ofstream(StatisticsFile()) << "{\"lines_bought\": \"many\"}\n";
    }
    Start();
    WaitForRecord();
    EXPECT_EQ(Statistics().linesBought, 7);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        aside += e.path().filename().string().starts_with("statistics.json.damaged-") ? 1 : 0;
    EXPECT_EQ(aside, 1);
}

// A folder that stops taking the saves: the player is told once, with the
// reason, not at every failed save; a save that works again re-arms it.
TEST_F(GameExtrasTest, ASavingFailureIsToldOnceWithItsReason) {
    Start();
    ASSERT_TRUE(game->SaveAndWait());
    EXPECT_EQ(game->Extras().SaveProblemToTell(), "");
    bool failing = true;
    game->Saves().Controller().Storage().SetFaultHook(
        [&failing](IoStep step, const std::string&) { return failing && step == IoStep::CreateTemp ? EACCES : 0; });
    EXPECT_FALSE(game->SaveAndWait());
    const std::string told = game->Extras().SaveProblemToTell();
    EXPECT_NE(told.find(std::strerror(EACCES)), std::string::npos) << told;
    EXPECT_EQ(told.find("Not saved"), 0u) << told;
    EXPECT_FALSE(game->SaveAndWait());
    EXPECT_EQ(game->Extras().SaveProblemToTell(), "") << "once";

    failing = false;
    ASSERT_TRUE(game->SaveAndWait());
    EXPECT_EQ(game->Extras().SaveProblemToTell(), "");
    failing = true;
    EXPECT_FALSE(game->SaveAndWait());
    EXPECT_NE(game->Extras().SaveProblemToTell(), "");
}

TEST_F(GameExtrasTest, DamagedRecordTextsNameWhatIsWrong) {
    for (const char* text :
         {"[1, 2]", "{\"total_earned\": [1]}", "{\"seconds_played\": -4}", "{\"videos_watched\": 1e20}",
          "{\"rocket_stages\": [3]}", "not json",
          // Past the game's clock: the screen's time would overflow.
          "{\"seconds_played\": 1e308}", "{\"seconds_played\": 2147483648}", "{\"total_earned\": [1, 99999]}",
          "{\"rocket_stages\": [{\"stage\": 1e9, \"finished_at\": 0}]}"}) {
        try {
            GameStatistics::FromJson(text);
            ADD_FAILURE() << text << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("statistics: ")) << e.what();
        }
    }
    GameStatistics s;
    s.totalEarned = LargeNumber(1.5, 7);
    s.rocketStages = {{1, 0}, {2, 1'700'000'123}};
    s.secondsPlayed = 12.5;
    const GameStatistics back = GameStatistics::FromJson(s.ToJson());
    EXPECT_EQ(back.totalEarned, s.totalEarned);
    EXPECT_EQ(back.rocketStages, s.rocketStages);
    EXPECT_DOUBLE_EQ(back.secondsPlayed, 12.5);
}

TEST_F(GameExtrasTest, TheDoubleOfferPaysOncePerReturnAndOnlyForAWatchedVideo) {
    StartAnHourAfterAManagedSave();
    ASSERT_EQ(game->Navigation().WelcomeBacks().size(), 1u);
    const LargeNumber away = game->Navigation().WelcomeBacks().front().minedOffline;
    ASSERT_TRUE(game->Extras().Double().IsOpen());
    EXPECT_EQ(game->Extras().Double().Amount(), away);
    EXPECT_EQ(Statistics().earnedAway, away);

    // No frame runs until the last cash check, so income from the managed line cannot blur the
    // exact comparisons.
    const LargeNumber cash = Cash();
    for (RewardedVideoAdsState failed : {RewardedVideoAdsState::AdsSkipped, RewardedVideoAdsState::AdsFailed}) {
        EXPECT_TRUE(game->Extras().ClaimDouble(failed).IsZero());
        EXPECT_EQ(Cash(), cash);
        EXPECT_TRUE(game->Extras().Double().IsOpen()) << "the player may try again";
    }
    EXPECT_EQ(game->Extras().ClaimDouble(RewardedVideoAdsState::AdsWatchedSuccess), away);
    EXPECT_EQ(Cash(), cash + away);
    EXPECT_FALSE(game->Extras().Double().IsOpen());
    EXPECT_TRUE(game->Extras().ClaimDouble(RewardedVideoAdsState::AdsWatchedSuccess).IsZero()) << "once";
    EXPECT_EQ(Cash(), cash + away);
    game->RunFor(1.0);
    EXPECT_EQ(Statistics().videosWatched, 1);
    // The return itself was recorded once already; the claim adds the same amount again.
    EXPECT_EQ(Statistics().earnedAway, away + away);
    // A save during the last second may have cleared the request, so either sign will do.
    EXPECT_TRUE(game->Controller().NeedSave() || game->Data().GetLastSaveTime() > 0);
}

// The quest counter follows the wallet: on screen the welcome back's
// earnings (and their double) count once "Collect" is tapped; a game with
// no screen to tap on counts them at once. An hour away brings far more
// than the quest's 2000.
class CollectQuestOnReturn : public GameExtrasTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CollectQuestOnReturn, CountsTheWelcomeBacksEarningsOnceCollected) {
    const bool onScreen = GetParam();
    StartAnHourAfterAManagedSave(onScreen, [](GameState& saved) {
        saved.playerMoney.SetValue(LargeNumber(699.0));
        saved.questState = std::make_unique<QuestState>();
        saved.questState->questType = QuestType::collect_coins_2000x;
        saved.questState->targetAmount = 2000;
        saved.questState->currentAmount = 699;
    });
    ASSERT_EQ(game->Navigation().WelcomeBacks().size(), 1u);
    const LargeNumber away = game->Navigation().WelcomeBacks().front().minedOffline;
    ASSERT_GT(away, LargeNumber(2000.0));
    const auto collecting = [&] { return State().questState->questType == QuestType::collect_coins_2000x; };
    if (onScreen) {
        ASSERT_TRUE(collecting()) << "completed on earnings not collected";
        EXPECT_EQ(State().questState->currentAmount, QuestChain::LNtoInt(Cash() - away));
        EXPECT_EQ(game->Extras().ClaimDouble(RewardedVideoAdsState::AdsWatchedSuccess), away);
        game->Frame();
        ASSERT_TRUE(collecting());
        EXPECT_EQ(State().questState->currentAmount, QuestChain::LNtoInt(Cash() - away - away));
        game->Extras().CollectWelcomeBack();
        game->Frame();
    }
    EXPECT_FALSE(collecting()) << "the collected earnings reach the target";
    EXPECT_EQ(game->Quests().CompletedCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CollectQuestOnReturn, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "OnScreen" : "WithoutAScreen");
                         });

TEST_F(GameExtrasTest, AShortReturnOffersNoDouble) {
    StartWithFirstLine();
    game->RunFor(2.0);
    game->SetPaused(true);
    // Half a minute passes on the clock while paused, against the hour in the managed save.
    game->Clock()->Advance(30);
    game->SetPaused(false);
    game->RunFor(0.1);
    EXPECT_FALSE(game->Extras().Double().IsOpen());
    EXPECT_TRUE(game->Extras().ClaimDouble(RewardedVideoAdsState::AdsWatchedSuccess).IsZero());
}

}  // namespace
}  // namespace rf::testing
