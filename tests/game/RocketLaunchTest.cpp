#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "control/launch/Boardroom.h"
#include "control/launch/RocketLaunch.h"
#include "game/GameFixture.h"
#include "players/GreedyPlayer.h"
#include "production/MinerGenerator.h"
#include "settings/SettingsLoader.h"
#include "state/DeliveryState.h"
#include "state/QuestState.h"

namespace rf {
namespace {

// The shipped settings with a rocket a greedy player finishes in minutes,
// investors as the square root of the run's cash, and a rocket twice as
// large after each launch.
class RocketLaunchGame : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::ifstream in(SettingsLoader::DefaultSettingsFile());
        nlohmann::json asset = nlohmann::json::parse(in);
        nlohmann::json& g = asset["games"][0];
        g["rocketStagesMilestones"] = nlohmann::json::array();
        for (int target : {100, 200, 300, 400, 500})
            g["rocketStagesMilestones"].push_back({{"coefficient", target}, {"magnitude", 0}});
        g["launch"] = {{"investorsFactor", 1.0}, {"investorsRoot", 0.5}, {"rocketGrowth", 2.0}};
        // Managers a quarter cheaper a level; a lift 4 levels up a level.
        g["launch"]["boardroom"] = {
            {"managers", {{"firstPrice", 2}, {"priceGrowth", 3}, {"levels", 2}, {"step", 0.25}}},
            {"liftStart", {{"firstPrice", 1}, {"priceGrowth", 1}, {"levels", 3}, {"step", 4}}}};
        settingsFile = dir.Path() / "small-rocket.json";
        std::ofstream(settingsFile) << asset.dump();
    }

    GameSession& Begin() {
        GameSessionOptions o = Options();
        o.settingsFile = settingsFile;
        return Start(o);
    }

    void FinishRocket() {
        GreedyPlayer player(*game);
        ASSERT_TRUE(RunUntil(
            [&] {
                player.Act();
                return State().rocketStageCount == -1;
            },
            1800.0));
    }

    std::filesystem::path settingsFile;
};

TEST_F(RocketLaunchGame, LaunchKeepsTheInvestorsAndStartsANewGame) {
    Begin();
    EXPECT_FALSE(game->Launches().CanLaunch());
    EXPECT_FALSE(game->Launch()) << "an unfinished rocket does not launch";

    FinishRocket();
    const double prestigeCoef = game->Settings().prestigeCoef;
    const double launchedAt = game->GameTime();
    const LaunchPreview preview = game->Launches().Preview();
    EXPECT_EQ(preview.run, 1);
    EXPECT_TRUE(preview.investors.IsZero());
    ASSERT_GT(preview.runEarned, LargeNumber(500.0)) << "the run earned at least the rocket";
    const double investors = std::floor(std::sqrt(preview.runEarned.TryParseToDouble()));
    EXPECT_EQ(preview.earned, LargeNumber(investors));
    EXPECT_DOUBLE_EQ(preview.factorAfter.TryParseToDouble(), 1.0 + investors * prestigeCoef);
    ASSERT_TRUE(game->Launch());

    // What starts again: a new game's lines, carriers, warehouse, cash,
    // quest chain and rocket, whose targets are twice as large.
    GameState& s = State();
    EXPECT_EQ(s.Money(), LargeNumber(20.0));
    for (const auto& line : *s.catwalkStates) {
        EXPECT_FALSE(line->is_active) << "line " << line->id;
        EXPECT_FALSE(line->is_auto) << "line " << line->id;
        EXPECT_EQ(line->upgradeLevel, 0) << "line " << line->id;
        // What is kept: the investors, in every line's prestige.
        EXPECT_EQ(line->prestige, LargeNumber(investors)) << "line " << line->id;
    }
    EXPECT_EQ(s.porterState->porterLevel, 1);
    EXPECT_FALSE(s.porterState->is_auto);
    ASSERT_EQ(s.deliveryManStates->size(), 1u);
    EXPECT_EQ(s.deliveryManStates->front()->porterLevel, 1);
    EXPECT_FALSE(s.deliveryManStates->front()->is_auto);
    EXPECT_TRUE(s.DeliveryState->Money().IsZero());
    EXPECT_TRUE(s.buildRocketProgress.Value().IsZero());
    EXPECT_EQ(s.rocketStageCount, 0);
    ASSERT_NE(s.questState, nullptr);
    EXPECT_EQ(s.questState->questType, QuestType::produce_rolls_3x) << "a new factory needs a line first";
    EXPECT_EQ(game->Settings().rocketStagesMilestones.back(), LargeNumber(1000.0));
    const LaunchRecord& record = game->Launches().Record();
    EXPECT_EQ(record.launches, 1);
    ASSERT_EQ(record.runSeconds.size(), 1u);
    EXPECT_NEAR(static_cast<double>(record.runSeconds[0]), launchedAt, 2.0);
    EXPECT_TRUE(record.runEarned.IsZero());

    // The second run's income: the line's base profit times 1 + prestige x
    // prestigeCoef (and the achievements' lasting factor), paid so into the
    // line's stock.
    ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    const double factor = (1.0 + investors * prestigeCoef) * game->Lines().LastingIncomeFactor();
    const LargeNumber expected = game->Settings().GetMinerSettings(0).initialRevenue * factor;
    EXPECT_NEAR(Line(0).GetProfitPerPeriod().Value().TryParseToDouble(), expected.TryParseToDouble(),
                1e-9 * expected.TryParseToDouble());
    ASSERT_TRUE(game->TapLine(0));
    ASSERT_TRUE(RunUntil([&] { return !Line(0).IsActivated(); }, 30.0));
    EXPECT_EQ(LineState(0).catwalkMoney.Value(), Line(0).GetProfitPerPeriod().Value());

    // The run's first quest counts the line's cycles, without the tutorial
    // the first run had; then the first manager's quest follows.
    game->Frame();
    ASSERT_EQ(State().questState->questType, QuestType::produce_rolls_3x);
    EXPECT_EQ(State().questState->currentAmount, 1);
    for (int cycle = 2; cycle <= 3; ++cycle) {
        ASSERT_TRUE(game->TapLine(0));
        ASSERT_TRUE(RunUntil([&] { return !Line(0).IsActivated(); }, 30.0));
    }
    ASSERT_TRUE(RunUntil([&] { return State().questState->questType != QuestType::produce_rolls_3x; }, 5.0));
    EXPECT_EQ(State().questState->questType, QuestType::hire_shop_manager_1x);
    // More cycles count for nothing now.
    ASSERT_TRUE(game->TapLine(0));
    ASSERT_TRUE(RunUntil([&] { return !Line(0).IsActivated(); }, 30.0));
    EXPECT_EQ(State().questState->currentAmount, 0);

    State().IncrementMoney(LargeNumber(1000.0));
    ASSERT_EQ(game->Shop().HireWarehouseManager(), PurchaseResult::Bought);
    ASSERT_TRUE(RunUntil([&] { return State().questState->questType != QuestType::hire_shop_manager_1x; }, 5.0));
    EXPECT_EQ(State().questState->questType, QuestType::collect_coins_300x);
}

// A run is timed on the game's clock, as the statistics' time played: hours
// away in the middle of it do not make it slower, and the quickest launch
// is the quickest run played.
TEST_F(RocketLaunchGame, ARunIsTimedByItsPlayNotByTheClock) {
    Begin();
    game->RunFor(30.0);
    game->SpendTimeAway(8 * 3600);
    game->RunFor(1.0);
    FinishRocket();
    const double played = game->GameTime();
    ASSERT_TRUE(game->Launch());
    const LaunchRecord& record = game->Launches().Record();
    ASSERT_EQ(record.runSeconds.size(), 1u);
    EXPECT_NEAR(static_cast<double>(record.runSeconds[0]), played, 2.0);
    EXPECT_EQ(record.BestSeconds(), record.runSeconds[0]);
    ASSERT_TRUE(record.runPlayedSeconds.has_value());
    EXPECT_LT(*record.runPlayedSeconds, 1.0) << "the new run starts at 0";
}

TEST_F(RocketLaunchGame, TheNextStartKeepsTheLaunchAndItsInvestors) {
    Begin();
    FinishRocket();
    const LargeNumber investors = game->Launches().Preview().earned;
    ASSERT_TRUE(game->Launch());
    game.reset();

    Begin();
    EXPECT_EQ(game->Launches().Record().launches, 1);
    EXPECT_EQ(game->Launches().Investors(), investors);
    EXPECT_EQ(game->Launches().Preview().run, 2);
    EXPECT_EQ(game->Settings().rocketStagesMilestones.front(), LargeNumber(200.0));
    ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    const double factor =
        (1.0 + investors.TryParseToDouble() * game->Settings().prestigeCoef) * game->Lines().LastingIncomeFactor();
    const double expected = (game->Settings().GetMinerSettings(0).initialRevenue * factor).TryParseToDouble();
    EXPECT_NEAR(Line(0).GetProfitPerPeriod().Value().TryParseToDouble(), expected, 1e-9 * expected);
}

// A game older than its record (or whose record was lost) still earns
// investors for the income its rocket counted.
TEST_F(RocketLaunchGame, AFinishedRocketWithoutARecordEarnsForItsProgress) {
    Begin();
    State().buildRocketProgress.SetValue(LargeNumber(900.0));
    game->Frame();
    ASSERT_TRUE(game->Launches().CanLaunch());
    const LaunchPreview preview = game->Launches().Preview();
    EXPECT_TRUE(game->Launches().Record().runEarned.IsZero());
    EXPECT_EQ(preview.runEarned, LargeNumber(900.0));
    EXPECT_EQ(preview.earned, LargeNumber(30.0));
}

TEST_F(RocketLaunchGame, AGameThatNeverLaunchedEarnsAsTheDesignSays) {
    Begin();
    ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    EXPECT_EQ(Line(0).GetProfitPerPeriod().Value(), game->Settings().GetMinerSettings(0).initialRevenue);
    game.reset();
    EXPECT_FALSE(std::filesystem::exists(dir / std::string(LaunchRecord::kFileName)))
        << "nothing earned, nothing to keep";
}

// The boardroom: nothing for sale and nothing applied before a launch; after
// it, each level costs and does what the settings say, and paying lowers the
// income factor to what the quote showed.
TEST_F(RocketLaunchGame, TheBoardroomSpendsInvestorsOnWhatTheSettingsSay) {
    Begin();
    const LargeNumber shopManager = game->Settings().shopManagerPrice;
    for (BoardroomUpgrade upgrade : kBoardroomUpgrades) {
        EXPECT_FALSE(game->Board().Quote(upgrade).purchase.available);
        EXPECT_EQ(game->Board().Buy(upgrade), PurchaseResult::NotAvailable);
    }
    EXPECT_EQ(game->Shop().QuoteWarehouseManager().price, shopManager);

    FinishRocket();
    ASSERT_TRUE(game->Launch());
    const double coef = game->Settings().prestigeCoef;
    const LargeNumber investors = game->Launches().Investors();
    ASSERT_GE(investors, LargeNumber(4.0)) << "enough for a manager level and a lift level";
    EXPECT_EQ(State().porterState->porterLevel, 1) << "no lift level bought before this launch";

    const BoardroomQuote managers = game->Board().Quote(BoardroomUpgrade::Managers);
    EXPECT_EQ(managers.purchase.price, LargeNumber(2.0));
    EXPECT_TRUE(managers.purchase.affordable);
    EXPECT_EQ(managers.level, 0);
    EXPECT_DOUBLE_EQ(managers.effect, 1.0);
    EXPECT_DOUBLE_EQ(managers.effectAfter, 0.75);
    EXPECT_DOUBLE_EQ(managers.factor.TryParseToDouble(), 1.0 + investors.TryParseToDouble() * coef);
    EXPECT_DOUBLE_EQ(managers.factorAfter.TryParseToDouble(), 1.0 + (investors.TryParseToDouble() - 2.0) * coef);
    ASSERT_EQ(game->Board().Buy(BoardroomUpgrade::Managers), PurchaseResult::Bought);
    EXPECT_EQ(game->Launches().Investors(), investors - LargeNumber(2.0));
    EXPECT_EQ(game->Board().Quote(BoardroomUpgrade::Managers).purchase.price, LargeNumber(6.0)) << "2 x 3^1";
    EXPECT_EQ(game->Shop().QuoteWarehouseManager().price, shopManager * 0.75);
    // The running lines earn at the lowered factor at once.
    ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    const double expected =
        (game->Settings().GetMinerSettings(0).initialRevenue * managers.factorAfter).TryParseToDouble() *
        game->Lines().LastingIncomeFactor();
    EXPECT_NEAR(Line(0).GetProfitPerPeriod().Value().TryParseToDouble(), expected, 1e-9 * expected);

    ASSERT_EQ(game->Board().Buy(BoardroomUpgrade::LiftStart), PurchaseResult::Bought);
    const LargeNumber left = game->Launches().Investors();
    EXPECT_EQ(left, investors - LargeNumber(3.0));

    // A restart keeps the levels, the investors left and the discount.
    game.reset();
    Begin();
    EXPECT_EQ(game->Board().Quote(BoardroomUpgrade::Managers).level, 1);
    EXPECT_EQ(game->Board().Quote(BoardroomUpgrade::LiftStart).level, 1);
    EXPECT_EQ(game->Launches().Investors(), left);
    EXPECT_EQ(game->Shop().QuoteWarehouseManager().price, shopManager * 0.75);

    // The next run's lift starts 4 levels up.
    FinishRocket();
    ASSERT_TRUE(game->Launch());
    EXPECT_EQ(State().porterState->porterLevel, 5);
    EXPECT_EQ(game->Shop().QuoteWarehouseManager().price, shopManager * 0.75);
    while (game->Board().Quote(BoardroomUpgrade::LiftStart).purchase.affordable)
        ASSERT_EQ(game->Board().Buy(BoardroomUpgrade::LiftStart), PurchaseResult::Bought);
    EXPECT_EQ(game->Board().Quote(BoardroomUpgrade::LiftStart).level, 3);
    EXPECT_EQ(game->Board().Buy(BoardroomUpgrade::LiftStart), PurchaseResult::NotAvailable) << "the top level";
}

}  // namespace
}  // namespace rf
