#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "control/SpecialRolls.h"
#include "game/GameFixture.h"
#include "state/SpecialRoll.h"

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

namespace rf::testing {
namespace {

struct EffectCase {
    const char* name;
    SpecialRollType effect;
    int secondsAway;
    bool runningOnReturn;  // the 10-second effect outlasts the absence
};

class EffectAwayTest : public GameFixture, public ::testing::WithParamInterface<EffectCase> {
protected:
    // Two bought lines run by managers, no lift manager: the settled time
    // stays in the lines' stock. Leaves `secondsAway` right after tapping a
    // roll of kind `effect` (none for empty) and returns; the stock gained.
    LargeNumber GainAway(SpecialRollType effect, int secondsAway) {
        game.reset();
        auto saved = std::make_unique<GameState>();
        SaveManager::CompleteState(*saved);
        for (std::size_t i = 0; i < 2; ++i) {
            CatwalkState& line = *(*saved->catwalkStates)[i];
            line.is_active = true;
            line.is_auto = true;
            line.levelCount = 10;
        }
        saved->file_updated_time = static_cast<int32_t>(kGameStart);
        WriteSave(*saved);
        // Each game starts with no achievements, whatever the last earned.
        std::filesystem::remove(dir / "achievements.json");
        std::filesystem::remove(dir / "achievements.json.bak");
        Start();
        game->RunFor(1.0);
        if (effect != SpecialRollType::empty) {
            SpecialRolls& rolls = game->Controller().GetSpecialRolls();
            EXPECT_NE(rolls.SetRandomSpecialRoll(), nullptr);
            State().SpecialRoll->type = effect;
            rolls.UseSpecialRoll();
            EXPECT_NE(rolls.CurrentEffect(), nullptr);
        }
        const LargeNumber before = LineState(0).Money();
        game->SetPaused(true);
        game->Clock()->Advance(secondsAway);
        game->SetPaused(false);
        // Without the achievements' reward (taking the unit may earn one).
        return (LineState(0).Money() - before) / game->Lines().LastingIncomeFactor();
    }

    static bool Near(const LargeNumber& a, const LargeNumber& b) {
        return std::fabs((a / b).TryParseToDouble() - 1.0) < 1e-9;
    }
};

// A green or blue effect lasts ten seconds of play: the time away is mined at
// the lines' own profit and period, and an effect that ran out meanwhile is
// gone on return.
TEST_P(EffectAwayTest, TheTimeAwayIsMinedWithoutTheEffect) {
    const EffectCase& c = GetParam();
    const LargeNumber plain = GainAway(SpecialRollType::empty, c.secondsAway);
    MinerGenerator& line = Line(0);
    const LargeNumber profit = line.GetProfitPerPeriod().Value() / game->Lines().LastingIncomeFactor();
    const double period = line.GetCurrentPeriod().Value();

    const LargeNumber withEffect = GainAway(c.effect, c.secondsAway);
    EXPECT_FALSE(plain.IsZero());
    EXPECT_TRUE(Near(withEffect, plain)) << withEffect.TryParseToDouble() << " " << plain.TryParseToDouble();

    game->Frame();
    const bool doubled = Near(Line(0).GetProfitPerPeriod().Value() / game->Lines().LastingIncomeFactor(), profit * 2.0);
    const bool halved = Line(0).GetCurrentPeriod().Value() == period * 0.5;
    EXPECT_EQ(doubled, c.runningOnReturn && c.effect == SpecialRollType::green);
    EXPECT_EQ(halved, c.runningOnReturn && c.effect == SpecialRollType::blue);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectAwayTest,
                         ::testing::Values(EffectCase{"GreenEightHours", SpecialRollType::green, 8 * 3600, false},
                                           EffectCase{"BlueEightHours", SpecialRollType::blue, 8 * 3600, false},
                                           EffectCase{"GreenSixSeconds", SpecialRollType::green, 6, true},
                                           EffectCase{"BlueSixSeconds", SpecialRollType::blue, 6, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rf::testing
