#include <gtest/gtest.h>

#include <string>

#include "control/GameSession.h"
#include "control/launch/Boardroom.h"
#include "control/launch/RocketLaunch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "platform/PlayedGame.h"
#include "screens/NavigationSystem.h"
#include "screens/ScreenPresenter.h"
#include "screens/popups/boardroom/BoardroomScreen.h"
#include "state/GameState.h"

namespace rf {
namespace {

// The boardroom as the window plays it: reached from the run summary after
// a launch and from the HUD's button, each row written from the boardroom's
// quote, and a tap on a row's button buying through it.
struct BoardroomGame : ::testing::Test {
    test::PlayedGame game;

    GameSession& Sim() { return game.root.Simulation(); }
    Scene& MainScene() { return game.Main().GetScene(); }
    Node* Find(const std::string& path) { return MainScene().Find(path); }
    std::string Shown(const std::string& path) {
        const Node* node = Find(path);
        const Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->DisplayText() : std::string();
    }
    void Tap(const std::string& path) {
        Node* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        game.TapPixel(MainScene().NodeToScreen(*node).Apply({0, 0}));
    }
    std::string OnTop() {
        const ScreenPresenter* top = game.root.Navigation().Top();
        return top != nullptr ? std::string(top->Name()) : std::string();
    }
    // A finished rocket launched through the card, its popup and a tap on
    // the flight: the next run opens behind its summary.
    void Launch() {
        Sim().State().buildRocketProgress.SetValue(Sim().Settings().rocketStagesMilestones.back());
        Sim().State().rocketStageCount = -1;
        game.Run(1);
        Tap("Canvas/LaunchCard/Launch");
        game.Idle(30);
        Tap("Canvas/LaunchPopup/Panel/Action");
        Tap("Canvas/LaunchOverlay");
        game.Idle(30);
    }
    static std::string Row(BoardroomUpgrade upgrade, const char* part) {
        return "Canvas/BoardroomPopup/Panel/" + std::string(BoardroomUpgradeKey(upgrade)) + "/" + part;
    }
};

TEST_F(BoardroomGame, TheSummaryAndTheHudOpenItAndARowBuysWhatItShows) {
    EXPECT_FALSE(Find("Canvas/BoardroomButton")->ActiveSelf()) << "nothing to spend before a launch";
    Launch();
    ASSERT_EQ(OnTop(), "RunSummaryPopup");
    ASSERT_GE(Sim().Launches().Investors(), LargeNumber(1.0));
    Tap("Canvas/RunSummaryPopup/Panel/SecondButton");
    game.Idle(30);
    ASSERT_EQ(OnTop(), "BoardroomPopup");

    // Every row as the boardroom quotes it.
    const auto expectRow = [&](BoardroomUpgrade upgrade) {
        BoardroomScreen::RowText text;
        BoardroomScreen::Describe(upgrade, Sim().Board().Quote(upgrade), text);
        EXPECT_EQ(Shown(Row(upgrade, "Name")), text.name);
        EXPECT_EQ(Shown(Row(upgrade, "Effect")), text.effect);
        EXPECT_EQ(Shown(Row(upgrade, "Factor")), text.factor);
        EXPECT_EQ(Shown(Row(upgrade, "Buy/Text")), text.caption);
    };
    for (const BoardroomUpgrade upgrade : kBoardroomUpgrades) expectRow(upgrade);
    const BoardroomQuote before = Sim().Board().Quote(BoardroomUpgrade::StartLines);
    ASSERT_TRUE(before.purchase.affordable);

    // A tap buys: the level, the investors and the factor the row promised.
    const LargeNumber investors = Sim().Launches().Investors();
    Tap(Row(BoardroomUpgrade::StartLines, "Buy"));
    game.Idle(2);
    const BoardroomQuote after = Sim().Board().Quote(BoardroomUpgrade::StartLines);
    EXPECT_EQ(after.level, 1);
    EXPECT_EQ(Sim().Launches().Investors(), investors - before.purchase.price);
    EXPECT_EQ(after.factor, before.factorAfter);
    for (const BoardroomUpgrade upgrade : kBoardroomUpgrades) expectRow(upgrade);

    // Closed, the summary is back; past it, the HUD's button opens it again.
    game.root.Navigation().Close(*game.root.Navigation().Top());
    game.Idle(30);
    ASSERT_EQ(OnTop(), "RunSummaryPopup");
    Tap("Canvas/RunSummaryPopup/Panel/Continue");
    game.Idle(30);
    ASSERT_TRUE(Find("Canvas/BoardroomButton")->ActiveSelf());
    Tap("Canvas/BoardroomButton");
    game.Idle(30);
    EXPECT_EQ(OnTop(), "BoardroomPopup");
}

// The rows' texts: the effect now and next in the player's units, the
// factor before and after, the price; the top level says so.
TEST(BoardroomScreenText, DescribesEachUpgradeInItsOwnUnits) {
    struct Case {
        BoardroomUpgrade upgrade;
        double effect, effectAfter;
        const char* text;
    };
    const Case cases[] = {
        {BoardroomUpgrade::Managers, 1.0, 0.9, "-0% \u2192 -10%"},
        {BoardroomUpgrade::LiftStart, 1.0, 21.0, "level 1 \u2192 level 21"},
        {BoardroomUpgrade::StartLines, 0.0, 5.0, "0 lines \u2192 5 lines"},
        {BoardroomUpgrade::VideoBoosters, 1.0, 1.5, "2h 0m \u2192 3h 0m"},
        {BoardroomUpgrade::SpecialUnits, 1.0, 1.5, "+0% \u2192 +50%"},
        {BoardroomUpgrade::TimeAway, 1.25, 1.5, "+25% \u2192 +50%"},
    };
    for (const Case& c : cases) {
        BoardroomQuote q;
        q.level = 1;
        q.levels = 4;
        q.effect = c.effect;
        q.effectAfter = c.effectAfter;
        q.purchase = PurchaseQuote::Of(LargeNumber(2.0), true, LargeNumber(10.0));
        q.factor = LargeNumber(1.2);
        q.factorAfter = LargeNumber(1.16);
        BoardroomScreen::RowText text;
        BoardroomScreen::Describe(c.upgrade, q, text);
        EXPECT_EQ(text.effect, c.text) << BoardroomUpgradeKey(c.upgrade);
        EXPECT_EQ(text.factor, "income x1.2 \u2192 x1.16");
        EXPECT_EQ(text.caption, "2 investors");
        EXPECT_NE(text.name.find("1/4"), std::string::npos) << text.name;
        q.level = q.levels;
        BoardroomScreen::Describe(c.upgrade, q, text);
        EXPECT_EQ(text.effect, BoardroomScreen::EffectText(c.upgrade, c.effect) + " (top level)");
        EXPECT_EQ(text.caption, "") << "nothing left to buy";
    }
}

}  // namespace
}  // namespace rf
