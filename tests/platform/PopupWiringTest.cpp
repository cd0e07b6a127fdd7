#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PlayedGame.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/headless/RecordingNavigation.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "screens/NavigationSystem.h"
#include "screens/PopupShell.h"
#include "screens/popups/quit/QuitConfirmPopup.h"
#include "state/PlayerData.h"
#include "world/WorldLayout.h"

namespace rf {
namespace {

using Popup = MainScene::Popup;

int CountNear(const HeadlessBackend& b, RectI box, Color c, int tolerance) {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Color p = b.PixelAt(x, y);
            n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                 std::abs(p.b - c.b) <= tolerance;
        }
    return n;
}

struct PopupWiring : ::testing::Test {
    test::PlayedGame game;
    // On 450 × 975 the canvas is 1125 units wide: 0.4 pixels a unit. The
    // panel (960 × 1000 units) spans x 33…417 and y 287.5…687.5.
    // The backdrop point is sky beside the quest panel; the panel point is
    // clear of the popup's own controls.
    const Vec2 backdrop{440.0f, 200.0f};
    const Vec2 panel{225.0f, 420.0f};

    ScenePopupShell& View(Popup p) { return game.Main().PopupView(p); }
    // The text a node of the popup's panel shows ("" when there is none).
    std::string Shown(Popup p, const char* path) {
        const Node* node = View(p).Panel().Find(path);
        const Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->DisplayText() : std::string();
    }
    const CanvasGroup& Group(Popup p) { return *View(p).Root().GetComponent<CanvasGroup>(); }
    int StackCount() { return game.root.Navigation().GetStackCount(); }
    // The close control's centre in pixels.
    Vec2 ClosePixel(Popup p) {
        const Node& close = View(p).CloseControl();
        return game.Main().GetScene().NodeToScreen(close).Apply({0, 0});
    }
    WelcomeBackData Away() {
        WelcomeBackData data;
        data.minedOffline = LargeNumber(1500.0);
        data.timeSpent = 2 * 3600 + 3 * 60;
        return data;
    }
};

TEST_F(PopupWiring, AnOpenedPopupFadesInOnTheCanvasAndItsBackdropClosesIt) {
    game.Main().Opener().ShowWelcomeBack(Away());
    game.Run(1);
    // Showing: on the stack, still fading in.
    EXPECT_EQ(StackCount(), 1);
    EXPECT_GT(Group(Popup::WelcomeBack).Alpha(), 0.0f);
    EXPECT_LT(Group(Popup::WelcomeBack).Alpha(), 1.0f);
    game.Run(20);
    EXPECT_FLOAT_EQ(Group(Popup::WelcomeBack).Alpha(), 1.0f);
    EXPECT_TRUE(Group(Popup::WelcomeBack).BlocksRaycasts());
    EXPECT_EQ(View(Popup::WelcomeBack).Title().DisplayText(), "Welcome back!");
    EXPECT_NE(Shown(Popup::WelcomeBack, "TimeSpent").find("2h 3m"), std::string::npos);
    EXPECT_NE(Shown(Popup::WelcomeBack, "EarningAmount").find("1.5K"), std::string::npos);

    // The panel is drawn over the world, with its title in the title bar.
    const PopupShell::Style style;
    EXPECT_GT(CountNear(game.backend, {60, 420, 330, 200}, style.panel, 6), 20000);
    EXPECT_GT(CountNear(game.backend, {60, 292, 280, 58}, style.titleText, 40), 40);
    // The backdrop dims the sky.
    const Color dimmed = game.backend.PixelAt(static_cast<int>(backdrop.x), static_cast<int>(backdrop.y));
    EXPECT_LT(dimmed.b, 180);

    // A tap on the panel keeps it; a tap on the backdrop closes it.
    game.backend.AddTap({panel.x, panel.y, game.backend.Frame()});
    game.Run(30);
    EXPECT_EQ(StackCount(), 1);
    const long closedBefore = game.TimesPlayed(Audio::popup_closed);
    game.backend.AddTap({backdrop.x, backdrop.y, game.backend.Frame()});
    game.Run(3);
    EXPECT_EQ(game.TimesPlayed(Audio::popup_closed), closedBefore + 1);
    game.Run(30);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_FLOAT_EQ(Group(Popup::WelcomeBack).Alpha(), 0.0f);
    EXPECT_FALSE(Group(Popup::WelcomeBack).BlocksRaycasts());
    // Hidden again: the sky is back.
    EXPECT_GT(game.backend.PixelAt(static_cast<int>(backdrop.x), static_cast<int>(backdrop.y)).b, 180);
}

TEST_F(PopupWiring, TheCloseControlClosesIt) {
    game.Main().Opener().ShowUpgradeWarehouse();
    game.Run(30);
    ASSERT_EQ(StackCount(), 1);
    const Vec2 close = ClosePixel(Popup::UpgradeWarehouse);
    game.TapPixel(close);
    game.Idle(30);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_FLOAT_EQ(Group(Popup::UpgradeWarehouse).Alpha(), 0.0f);
}

TEST_F(PopupWiring, EscapeClosesTheTopPopupAndAsksBeforeQuitting) {
    game.Main().Opener().ShowUpgradeWarehouse();
    game.Idle(30);
    const long closed = game.TimesPlayed(Audio::popup_closed);
    game.Escape();
    // A second Esc while it fades out neither quits nor closes it again.
    game.Escape();
    EXPECT_FALSE(game.root.QuitRequested());
    EXPECT_EQ(game.TimesPlayed(Audio::popup_closed), closed + 1);
    game.Idle(30);
    EXPECT_EQ(StackCount(), 0);
    // With nothing open Esc asks first; Esc on the question quits.
    game.Escape();
    EXPECT_FALSE(game.root.QuitRequested());
    EXPECT_EQ(game.root.Navigation().Top(), &game.Main().QuitShell().Screen());
    game.Idle(30);
    game.Escape();
    EXPECT_TRUE(game.root.QuitRequested());
}

// The quit question promises what quitting keeps: a new player in the
// tutorial's first steps has no save yet, and is told so.
TEST(QuitQuestion, SaysWhetherTheFactoryIsKept) {
    struct Case {
        bool tutorialFinished;
        const char* body;
    };
    for (const Case c : {Case{true, "Your factory is saved and keeps\nearning while you are away."},
                         Case{false, "Nothing is saved before the first\nsteps of the tutorial are done."}}) {
        test::PlayedGame game(450, 975, c.tutorialFinished);
        game.Idle(30);
        game.Escape();
        game.Idle(30);
        ASSERT_EQ(game.root.Navigation().Top(), &game.Main().QuitShell().Screen()) << c.tutorialFinished;
        EXPECT_EQ(game.Main().QuitShell().Body().DisplayText(), c.body);
        EXPECT_EQ(game.root.Simulation().Data().SavesGame(), c.tutorialFinished);
        EXPECT_EQ(game.root.Simulation().SaveAndWait(), c.tutorialFinished);
        EXPECT_EQ(std::filesystem::exists(game.dir.Path() / "saves"), c.tutorialFinished) << "the promise holds";
    }
}

// The question's buttons: "Keep playing" closes it and the game goes on,
// "Quit" quits.
TEST_F(PopupWiring, TheQuitQuestionsButtonsStayOrQuit) {
    const auto press = [&](Button& button) {
        game.Escape();
        game.Idle(30);
        EXPECT_EQ(StackCount(), 1);
        game.TapPixel(game.Main().GetScene().NodeToScreen(button.GetNode()).Apply({0, 0}));
        game.Idle(30);
    };
    press(game.Main().QuitQuestion().StayButton());
    EXPECT_EQ(StackCount(), 0);
    EXPECT_FALSE(game.root.QuitRequested());
    press(game.Main().QuitQuestion().QuitButton());
    EXPECT_TRUE(game.root.QuitRequested());
}

TEST_F(PopupWiring, TheWarehouseSignOpensItsUpgradeWithItsSound) {
    const LayoutRect sign = WorldLayout::WarehouseSign();
    const Vec2 at = game.Camera().WorldToScreen({sign.left + 0.5f * sign.width, sign.bottom + 0.5f * sign.height});
    const long opened = game.TimesPlayed(Audio::shop_open);
    game.TapPixel(at);
    game.Idle(30);
    EXPECT_EQ(game.TimesPlayed(Audio::shop_open), opened + 1);
    EXPECT_EQ(game.root.Navigation().Top(), &View(Popup::UpgradeWarehouse).Screen());
    EXPECT_EQ(View(Popup::UpgradeWarehouse).Title().DisplayText(), "Warehouse upgrade");
}

TEST_F(PopupWiring, AnOpenPopupTakesTheTapsMeantForTheWorld) {
    MinerGenerator& line = *game.root.Simulation().Lines().GetGenerators().at(0);
    ASSERT_FALSE(line.IsOwned().Value());
    game.Main().Opener().ShowUpgradeWarehouse();
    game.Idle(30);
    // The first line's row lies under the panel; the tap stays the popup's.
    game.TapPixel(game.Camera().WorldToScreen({0.0f, WorldLayout::LineY(0)}));
    game.Idle(5);
    EXPECT_FALSE(line.IsOwned().Value());
    EXPECT_EQ(StackCount(), 1);
}

TEST_F(PopupWiring, TheControllersWelcomeBackOfferOpensThePopup) {
    game.root.Simulation().Controller().ShowWelcomeBackPopup(LargeNumber(2500.0));
    game.Idle(30);
    EXPECT_EQ(game.root.Navigation().Top(), &View(Popup::WelcomeBack).Screen());
    EXPECT_FLOAT_EQ(Group(Popup::WelcomeBack).Alpha(), 1.0f);
    EXPECT_NE(Shown(Popup::WelcomeBack, "EarningAmount").find("2.5K"), std::string::npos);
    // The window's opener replaced the session's recorder.
    EXPECT_TRUE(game.root.Simulation().Navigation().WelcomeBacks().empty());
}

TEST_F(PopupWiring, AShowDuringATransitionIsDropped) {
    game.Main().Opener().ShowUpgradeWarehouse();
    game.Main().Opener().ShowWelcomeBack(Away());
    game.Idle(30);
    EXPECT_EQ(StackCount(), 1);
    EXPECT_FLOAT_EQ(Group(Popup::WelcomeBack).Alpha(), 0.0f);
}

}  // namespace
}  // namespace rf
