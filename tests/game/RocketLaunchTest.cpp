#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "control/Boosters.h"
#include "control/SpecialRolls.h"
#include "control/launch/Boardroom.h"
#include "control/launch/RocketLaunch.h"
#include "game/GameFixture.h"
#include "players/GreedyPlayer.h"
#include "production/MinerGenerator.h"
#include "settings/SettingsLoader.h"
#include "state/DeliveryState.h"
#include "state/QuestState.h"
#include "state/SpecialRoll.h"
#include "state/SpecialRollEffect.h"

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
        // Managers a quarter cheaper a level; a lift 4 levels up a level; 3
        // lines more a level; videos and special units half as long again,
        // time away paying a quarter more.
        g["launch"]["boardroom"] = {
            {"managers", {{"firstPrice", 2}, {"priceGrowth", 3}, {"levels", 2}, {"step", 0.25}}},
            {"liftStart", {{"firstPrice", 1}, {"priceGrowth", 1}, {"levels", 3}, {"step", 4}}},
            {"startLines", {{"firstPrice", 1}, {"priceGrowth", 1}, {"levels", 2}, {"step", 3}}},
            {"videoBoosters", {{"firstPrice", 1}, {"priceGrowth", 1}, {"levels", 2}, {"step", 0.5}}},
            {"specialUnits", {{"firstPrice", 1}, {"priceGrowth", 1}, {"levels", 2}, {"step", 0.5}}},
            {"timeAway", {{"firstPrice", 1}, {"priceGrowth", 1}, {"levels", 2}, {"step", 0.25}}}};
        settingsFile = dir.Path() / "small-rocket.json";
        std::ofstream(settingsFile) << asset.dump();
    }

    // Tests start through here rather than by Start alone, since this is where the small rocket's
    // file is put into the options.
    GameSession& Begin() {
        GameSessionOptions o = Options();
        o.settingsFile = settingsFile;
        return Start(o);
    }

    // A stage count of -1 marks a finished rocket, while a fresh one has 0. A fatal assertion in
    // here ends only this helper, not the test that called it.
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
    // The progress is set directly, past the last target of 500, so the rocket completes with no
    // income in the record.
    State().buildRocketProgress.SetValue(LargeNumber(900.0));
    game->Frame();
    ASSERT_TRUE(game->Launches().CanLaunch());
    const LaunchPreview preview = game->Launches().Preview();
    EXPECT_TRUE(game->Launches().Record().runEarned.IsZero());
    EXPECT_EQ(preview.runEarned, LargeNumber(900.0));
    // With the record at zero the preview counts the rocket's progress instead, and the square
    // root of 900 is 30.
    EXPECT_EQ(preview.earned, LargeNumber(30.0));
}

TEST_F(RocketLaunchGame, AGameThatNeverLaunchedEarnsAsTheDesignSays) {
    Begin();
    ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    EXPECT_EQ(Line(0).GetProfitPerPeriod().Value(), game->Settings().GetMinerSettings(0).initialRevenue);
    game.reset();
    // Checked after the session is gone, so a record written while closing would be found too.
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

// The four upgrades past managers and the lift: each price lowers the factor
// to what its quote showed, and each acts as the settings size it: the lines
// at once and in every later run, the videos and special units half as long
// again, time away paying a quarter more (against a game that paid the same
// price elsewhere). The levels move with a restart, an export and an import.
TEST_F(RocketLaunchGame, EachBoardroomUpgradeActsAsTheSettingsSay) {
    Begin();
    FinishRocket();
    ASSERT_TRUE(game->Launch());
    const double coef = game->Settings().prestigeCoef;
    for (BoardroomUpgrade upgrade :
         {BoardroomUpgrade::StartLines, BoardroomUpgrade::VideoBoosters, BoardroomUpgrade::SpecialUnits}) {
        const BoardroomQuote q = game->Board().Quote(upgrade);
        const LargeNumber investors = game->Launches().Investors();
        EXPECT_EQ(q.purchase.price, LargeNumber(1.0)) << BoardroomUpgradeKey(upgrade);
        EXPECT_DOUBLE_EQ(q.factor.TryParseToDouble(), 1.0 + investors.TryParseToDouble() * coef);
        ASSERT_EQ(game->Board().Buy(upgrade), PurchaseResult::Bought) << BoardroomUpgradeKey(upgrade);
        EXPECT_EQ(game->Launches().Investors(), investors - LargeNumber(1.0));
        EXPECT_EQ(LineState(0).prestige, investors - LargeNumber(1.0));
        EXPECT_DOUBLE_EQ(game->Board().Quote(upgrade).factor.TryParseToDouble(), q.factorAfter.TryParseToDouble())
            << BoardroomUpgradeKey(upgrade) << ": the factor the quote promised";
    }
    // The first 3 lines stand bought in this run already, a worker on each.
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(Line(id).IsOwned().Value(), id < 3) << "line " << id;
        if (id < 3) {
            EXPECT_EQ(LineState(id).levelCount, 1) << "line " << id;
        }
    }
    const auto expectScales = [&](const char* when) {
        // Special units come to lines a manager runs; the first line is
        // left to the player, whose first quest counts its cycles.
        if (!Line(2).IsAutoMiner()) {
            State().IncrementMoney(LargeNumber(1.0, 3));
            ASSERT_EQ(game->Shop().HireLineManager(Line(2)), PurchaseResult::Bought) << when;
        }
        const VideoBoosterQuote video = game->Controller().VideoBoosters().QuoteVideoBooster();
        EXPECT_EQ(video.seconds, Boosters::kVideoSeconds * 3 / 2) << when;
        EXPECT_EQ(video.maxSeconds, Boosters::kMaxVideoSeconds * 3 / 2) << when;
        SpecialRolls& rolls = game->Controller().GetSpecialRolls();
        bool golden = false, effect = false;
        for (int tries = 0; tries < 50 && !(golden && effect); ++tries) {
            game->Frame();
            const SpecialRoll* roll = rolls.SetRandomSpecialRoll();
            ASSERT_NE(roll, nullptr) << when;
            const LargeNumber profit = Line(roll->catwalkId).GetProfitPerPeriod().Value();
            const SpecialRollUse use = rolls.UseSpecialRoll();
            if (use.type == SpecialRollType::golden) {
                EXPECT_EQ(use.goldAmount, profit * (SpecialRolls::kGoldenCycles * 1.5)) << when;
                golden = true;
            } else {
                ASSERT_NE(rolls.CurrentEffect(), nullptr) << when;
                EXPECT_EQ(rolls.CurrentEffect()->duration, SpecialRolls::kEffectSeconds * 3 / 2) << when;
                game->RunFor(SpecialRolls::kEffectSeconds * 2.0);
                effect = true;
            }
        }
        EXPECT_TRUE(golden && effect) << when;
    };
    expectScales("bought");

    // What time away pays: this game with a level of time away, and its twin
    // that paid the same investor for a second video level.
    ASSERT_TRUE(game->SaveAndWait());
    game.reset();
    const std::filesystem::path twin = dir / "twin";
    std::filesystem::create_directories(twin);
    for (const auto& file : std::filesystem::directory_iterator(dir.Path()))
        if (file.is_regular_file()) std::filesystem::copy_file(file.path(), twin / file.path().filename());
    const auto awayPay = [&](const std::filesystem::path& folder, BoardroomUpgrade bought) {
        GameSessionOptions o = Options();
        o.dataDir = folder;
        o.settingsFile = settingsFile;
        Start(o);
        EXPECT_EQ(game->Board().Buy(bought), PurchaseResult::Bought);
        State().IncrementMoney(LargeNumber(1.0, 3));
        for (int id = 1; id < 3; ++id) {
            if (!Line(id).IsAutoMiner()) {
                EXPECT_EQ(game->Shop().HireLineManager(Line(id)), PurchaseResult::Bought);
            }
        }
        EXPECT_EQ(game->Shop().HireLiftManager(), PurchaseResult::Bought);
        EXPECT_EQ(game->Shop().HireWarehouseManager(), PurchaseResult::Bought);
        game->RunFor(60.0);
        game->SpendTimeAway(3600);
        RunUntil([&] { return game->Controller().LastOfflineSettlement().has_value(); }, 5.0);
        const auto& settled = game->Controller().LastOfflineSettlement();
        return settled ? settled->result.minedOffline : LargeNumber{};
    };
    const LargeNumber plain = awayPay(twin, BoardroomUpgrade::VideoBoosters);
    game.reset();
    const LargeNumber more = awayPay(dir.Path(), BoardroomUpgrade::TimeAway);
    ASSERT_GT(plain, LargeNumber{});
    EXPECT_NEAR((more / plain).TryParseToDouble(), 1.25, 1e-9);

    // A restart, then the next run: the head start again, the scales kept.
    game.reset();
    Begin();
    expectScales("after a restart");
    FinishRocket();
    ASSERT_TRUE(game->Launch());
    for (int id = 0; id < 4; ++id) EXPECT_EQ(Line(id).IsOwned().Value(), id < 3) << "line " << id << ", next run";
    expectScales("next run");

    // An export carries the levels into another folder's game.
    ASSERT_TRUE(game->SaveAndWait());
    const LaunchRecord record = game->Launches().Record();
    const ExportOutcome exported = Export(dir.Path());
    ASSERT_TRUE(exported.ok) << exported.error;
    game.reset();
    GameSessionOptions elsewhere = Options();
    elsewhere.dataDir = dir / "elsewhere";
    elsewhere.settingsFile = settingsFile;
    Start(elsewhere);
    EXPECT_EQ(game->Board().Quote(BoardroomUpgrade::TimeAway).level, 0);
    std::ifstream in(exported.path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(game->Extras().ImportSave(text).ok);
    for (int f = 0; f < 10; ++f) {
        game->Frame();
        game->FlushFiles();
    }
    EXPECT_EQ(game->Launches().Record().boardroom, record.boardroom);
    EXPECT_EQ(game->Board().Quote(BoardroomUpgrade::TimeAway).level, 1);
    EXPECT_DOUBLE_EQ(game->Settings().videoBoosterScale, 1.5);
    EXPECT_DOUBLE_EQ(game->Settings().specialUnitScale, 1.5);
    EXPECT_DOUBLE_EQ(game->Settings().awayEarningsScale, 1.25);
    game.reset();
    Start(elsewhere);
    EXPECT_EQ(game->Launches().Record().boardroom, record.boardroom) << "read back from the imported file";
    expectScales("imported, restarted");
}

}  // namespace
}  // namespace rf
