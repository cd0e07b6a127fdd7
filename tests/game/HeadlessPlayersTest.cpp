#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "control/GameController.h"
#include "control/extras/GameExtras.h"
#include "game/GameFixture.h"
#include "players/ReturningPlayer.h"
#include "players/TutorialPlayer.h"
#include "progress/TutorialProgress.h"
#include "state/PrefsHelper.h"

namespace rf::testing {
namespace {

using Kind = HeadlessPlayer::Kind;

class HeadlessPlayersTest : public GameFixture {
protected:
    // Frames with the player acting after each, until `done` or `seconds`.
    bool PlayUntil(HeadlessPlayer& player, const std::function<bool()>& done, double seconds) {
        const double end = game->GameTime() + seconds;
        while (!done()) {
            if (game->GameTime() >= end) return false;
            game->Frame();
            player.Act();
        }
        return true;
    }
};

// A new player who does what each arrow shows goes through the whole chain in
// its order, buys only what the arrows point at, and ends the tutorial by
// hiring the first line's manager.
TEST_F(HeadlessPlayersTest, TheTutorialPlayerFollowsTheChainAndBuysOnlyWhatItIsShown) {
    GameSessionOptions options = Options();
    options.tutorialFinished = false;
    Start(options);
    std::vector<int> steps;
    Subscription watch = game->Tutorial().Step().Subscribe([&](const int& s) { steps.push_back(s); });
    TutorialPlayer player(*game);

    ASSERT_TRUE(PlayUntil(
        player, [&] { return player.FinishedAt() >= 0.0; }, 1800.0))
        << "stuck at step " << game->Tutorial().CurrentStep();
    EXPECT_TRUE(TutorialProgress::IsFinished());
    EXPECT_TRUE(game->Tutorial().IsAt(TutorialSteps::tutorial_finished));

    // 1, 2 three times, 3 to 9, as many extra rounds 7-9 as the cash needs,
    // then 11, 12, 10, 13, 12, 14, 15.
    const std::vector<int> head = {0, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<int> tail = {11, 12, 10, 13, 12, 14, 15};
    ASSERT_GE(steps.size(), head.size() + tail.size());
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(std::vector<int>(steps.end() - static_cast<long>(tail.size()), steps.end()), tail);
    for (std::size_t i = head.size(); i + tail.size() < steps.size(); ++i)
        EXPECT_EQ(steps[i], (i - head.size()) % 3 + 7) << "an extra round of line, lift and delivery";

    std::vector<Kind> bought;
    for (const auto& b : player.History()) bought.push_back(b.kind);
    EXPECT_EQ(bought, (std::vector<Kind>{Kind::UnlockLine, Kind::Worker, Kind::ShopManager, Kind::LiftManager,
                                         Kind::LineManager}));
    EXPECT_TRUE(Line(0).IsAutoMiner());
    EXPECT_TRUE(Lift().State().is_auto);
    EXPECT_TRUE(DeliveryMan().State().is_auto);

    // From here it plays greedily.
    const std::size_t before = player.History().size();
    for (int i = 0; i < 60 * 30; ++i) {
        game->Frame();
        player.Act();
    }
    EXPECT_GT(player.History().size(), before);
}

// A new player's cash comes from taps until the first line manager: the
// HUD's income is then the rate earned, never 0 once cash has come in, and
// it turns into the managed income the moment a line is managed.
TEST_F(HeadlessPlayersTest, TheHudIncomeIsTheEarnedRateUntilALineIsManaged) {
    GameSessionOptions options = Options();
    options.tutorialFinished = false;
    Start(options);
    TutorialPlayer player(*game);
    const HudIncome& income = game->Extras().Income();
    double firstCash = -1.0, atMinute = -1.0;
    while (player.FinishedAt() < 0.0 && game->GameTime() < 1800.0) {
        game->Frame();
        player.Act();
        const bool managed = game->Controller().IdleApsBoosted().Value() > LargeNumber{};
        if (managed) break;
        if (firstCash < 0.0 && game->Extras().Statistics().Current().totalEarned > LargeNumber{})
            firstCash = game->GameTime();
        ASSERT_TRUE(income.IsMeasured().Value()) << game->GameTime();
        // A whole window after the first cash, the rate cannot have fallen to 0.
        if (firstCash >= 0.0 && game->GameTime() > firstCash + CashRate::kMinimumSeconds + 1.0) {
            ASSERT_GT(income.Amount().Value(), LargeNumber{}) << "0/s at " << game->GameTime() << " s";
        }
        if (atMinute < 0.0 && game->GameTime() >= 60.0) atMinute = income.Amount().Value().TryParseToDouble();
    }
    ASSERT_GE(firstCash, 0.0);
    EXPECT_GT(atMinute, 0.0);
    std::printf("HUD income at 60 s: %.2f/s earned (first cash at %.1f s)\n", atMinute, firstCash);
    // The line manager: the managed income, unmarked, on the next frame.
    while (player.FinishedAt() < 0.0 && game->GameTime() < 1800.0) {
        game->Frame();
        player.Act();
    }
    ASSERT_GE(player.FinishedAt(), 0.0);
    game->Frame();
    EXPECT_FALSE(income.IsMeasured().Value());
    EXPECT_EQ(income.Amount().Value(), game->Controller().IdleApsBoosted().Value());
}

// The returning player leaves after each session; its owner sends the game
// to the background for that long, and the game settles the absence as any
// return: notifications scheduled and dismissed, the welcome back offered
// once every carrier has a manager, no game time played meanwhile.
TEST_F(HeadlessPlayersTest, TheReturningPlayerLeavesAfterEachSessionAndTheReturnIsSettled) {
    Start();
    ReturningPlayer player(*game, 300.0, 3600);
    int64_t wanted = 0;
    ASSERT_TRUE(PlayUntil(
        player, [&] { return (wanted = player.LeaveFor()) != 0; }, 400.0));
    EXPECT_EQ(wanted, 3600);
    EXPECT_NEAR(game->GameTime(), 300.0, 0.05);
    ASSERT_TRUE(Lift().State().is_auto && DeliveryMan().State().is_auto && Line(0).IsAutoMiner())
        << "five greedy minutes hire the managers";

    const int64_t clock = game->Clock()->UnixNow();
    const double played = game->GameTime();
    const LargeNumber cash = Cash();
    game->SpendTimeAway(wanted);
    EXPECT_EQ(game->Clock()->UnixNow(), clock + 3600);
    EXPECT_EQ(game->GameTime(), played);
    EXPECT_EQ(PrefsHelper::GetLeaveTime(), clock);
    EXPECT_EQ(game->Notifications().DismissCount(), 1);
    EXPECT_GT(Cash(), cash) << "the carriers' replay paid into the cash";
    game->Frame();
    ASSERT_EQ(game->Navigation().WelcomeBacks().size(), 1u);
    EXPECT_EQ(game->Navigation().WelcomeBacks()[0].timeSpent, 3600);

    // The next session is as long again.
    EXPECT_EQ(player.LeaveFor(), 0);
    ASSERT_TRUE(PlayUntil(
        player, [&] { return player.LeaveFor() != 0; }, 400.0));
    EXPECT_NEAR(game->GameTime(), played + 300.0, 0.05);
}

}  // namespace
}  // namespace rf::testing
