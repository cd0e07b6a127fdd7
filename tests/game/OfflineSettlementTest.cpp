#include <gtest/gtest.h>

#include <cmath>

#include "game/GameFixture.h"

namespace rf::testing {
namespace {

class OfflineSettlementTest : public GameFixture {
protected:
    // A game saved an hour before the clock starts, with line 0 bought and
    // run by a manager, and nothing carried in its capacitors.
    std::unique_ptr<GameState> SavedAnHourAgo() {
        auto saved = std::make_unique<GameState>();
        SaveManager::CompleteState(*saved);
        CatwalkState& line = *(*saved->catwalkStates)[0];
        line.is_active = true;
        line.is_auto = true;
        line.levelCount = 1;
        saved->file_updated_time = static_cast<int32_t>(kGameStart - 3600);
        for (auto& l : *saved->catwalkStates) l->lastSaveTime = saved->file_updated_time;
        return saved;
    }
};

TEST_F(OfflineSettlementTest, AnHourAwaySettlesLineZeroIntoItsStockInOneStep) {
    WriteSave(*SavedAnHourAgo());
    Start();
    MinerGenerator& line = Line(0);
    const double period = line.GetCurrentPeriod().Value();
    // Payouts at 1.1 periods and every period after: trunc(3600 / P - 0.1).
    const auto payouts = static_cast<int>(std::trunc(3600.0 / period - 0.1));
    EXPECT_EQ(game->Lines().getLastTimeSkip(), 3600);
    EXPECT_EQ(LineState(0).Money(), line.GetProfitPerPeriod().Value() * static_cast<double>(payouts));

    // No lift manager: the carriers' replay carries nothing, no offer opens.
    game->RunFor(1.0);
    EXPECT_TRUE(game->Navigation().WelcomeBacks().empty());
    EXPECT_TRUE(State().DeliveryState->Money().IsZero());
}

TEST_F(OfflineSettlementTest, WithEveryManagerTheHourReachesTheCashAndTheOfferOpens) {
    auto saved = SavedAnHourAgo();
    saved->porterState->is_auto = true;
    for (auto& man : *saved->deliveryManStates) man->is_auto = true;
    const LargeNumber cashBefore = saved->playerMoney.Value();
    WriteSave(*saved);

    Start();
    // The controller's first frame replays the carriers; the offer opens one
    // frame after the report.
    game->Frame();
    game->Frame();
    ASSERT_EQ(game->Navigation().WelcomeBacks().size(), 1u);
    const WelcomeBackData& offer = game->Navigation().WelcomeBacks().front();
    EXPECT_EQ(offer.timeSpent, 3600);
    EXPECT_GT(offer.minedOffline, LargeNumber{});
    // The amount is already in the cash when the offer opens.
    EXPECT_EQ(Cash(), cashBefore + offer.minedOffline);
}

TEST_F(OfflineSettlementTest, BackgroundTimeIsSettledOnReturnWithTheOffer) {
    auto saved = SavedAnHourAgo();
    saved->file_updated_time = static_cast<int32_t>(kGameStart);
    saved->porterState->is_auto = true;
    for (auto& man : *saved->deliveryManStates) man->is_auto = true;
    WriteSave(*saved);
    Start();
    game->RunFor(2.0);
    ASSERT_TRUE(game->Navigation().WelcomeBacks().empty());

    // 45 minutes in the background: game time stands still, the clock runs.
    game->SetPaused(true);
    const LargeNumber stock = LineState(0).Money();
    game->RunFor(1.0);
    EXPECT_EQ(LineState(0).Money(), stock) << "nothing runs in the background";
    game->Clock()->Advance(2700);
    game->SetPaused(false);
    game->RunFor(0.1);

    ASSERT_EQ(game->Navigation().WelcomeBacks().size(), 1u);
    EXPECT_EQ(game->Navigation().WelcomeBacks()[0].timeSpent, 2700);
    EXPECT_GT(game->Navigation().WelcomeBacks()[0].minedOffline, LargeNumber{});
    EXPECT_TRUE(game->Notifications().Scheduled().empty()) << "dismissed on return";
    EXPECT_EQ(game->Notifications().DismissCount(), 1);
}

TEST_F(OfflineSettlementTest, ANewGameSettlesNothing) {
    Start();
    game->RunFor(1.0);
    EXPECT_EQ(game->Lines().getLastTimeSkip(), 0);
    EXPECT_TRUE(game->Navigation().WelcomeBacks().empty());
}

}  // namespace
}  // namespace rf::testing
