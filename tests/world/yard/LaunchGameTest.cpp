#include <gtest/gtest.h>

#include <string>

#include "composition/views/LaunchViews.h"
#include "control/GameSession.h"
#include "control/PlayerChoices.h"
#include "control/launch/RocketLaunch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "platform/PlayedGame.h"
#include "screens/NavigationSystem.h"
#include "screens/ScreenPresenter.h"
#include "screens/popups/launch/LaunchPopup.h"
#include "screens/popups/launch/RunSummaryCard.h"
#include "state/GameState.h"
#include "state/QuestState.h"
#include "world/WorldLayout.h"
#include "world/art/YardArt.h"
#include "world/yard/LaunchAnimation.h"

namespace rf {
namespace {

constexpr int kFps = 60;

// The launch as the window plays it: the card over the HUD, its popup, the
// countdown and the rocket's climb, then the next run behind its summary.
struct LaunchGame : ::testing::Test {
    test::PlayedGame game;

    GameSession& Sim() { return game.root.Simulation(); }
    Scene& MainScene() { return game.Main().GetScene(); }
    Node* Find(const char* path) { return MainScene().Find(path); }
    std::string Shown(const char* path) {
        const Node* node = Find(path);
        const Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->DisplayText() : std::string();
    }
    void Tap(const char* path) {
        Node* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        game.TapPixel(MainScene().NodeToScreen(*node).Apply({0, 0}));
    }
    void FinishRocket() {
        // As a played rocket: its cost earned, so the launch brings investors.
        Sim().State().buildRocketProgress.SetValue(Sim().Settings().rocketStagesMilestones.back());
        Sim().State().rocketStageCount = -1;
        game.Run(1);
    }
    // The finished rocket's card control and the popup's "Launch!".
    void Confirm() {
        ASSERT_TRUE(Find("Canvas/LaunchCard")->ActiveSelf());
        Tap("Canvas/LaunchCard/Launch");
        game.Idle(30);
        ASSERT_EQ(game.root.Navigation().GetStackCount(), 1);
        Tap("Canvas/LaunchPopup/Panel/Action");
    }
    int Launches() { return Sim().Launches().Record().launches; }
    bool SummaryOnTop() {
        const ScreenPresenter* top = game.root.Navigation().Top();
        return top != nullptr && top->Name() == "RunSummaryPopup";
    }
};

TEST_F(LaunchGame, CountdownIgnitionAndFlightEndInTheNextRun) {
    ASSERT_NE(Find("Canvas/LaunchCard"), nullptr);
    EXPECT_FALSE(Find("Canvas/LaunchCard")->ActiveSelf()) << "no card before the rocket is finished";
    EXPECT_FALSE(Find("Canvas/RunLine")->ActiveSelf()) << "the first run without investors says nothing";

    FinishRocket();
    Tap("Canvas/LaunchCard/Launch");
    game.Run(30);
    EXPECT_EQ(Shown("Canvas/LaunchPopup/Panel/Kept"), "You keep: your investors, run 2 next");
    EXPECT_EQ(Shown("Canvas/LaunchPopup/Panel/Restarts"),
              "Starting again: lines, workers, elevator,\nwarehouse, managers and cash");
    EXPECT_NE(Shown("Canvas/LaunchPopup/Panel/Investors").find("investors"), std::string::npos);

    Node* rocket = Find("World/RocketYard/Rocket");
    ASSERT_NE(rocket, nullptr);
    const float home = rocket->LocalPosition().y;
    const long beeps = game.TimesPlayed(Audio::countdown_beep);
    Tap("Canvas/LaunchPopup/Panel/Action");
    EXPECT_FALSE(Find("Canvas/LaunchCard")->ActiveSelf()) << "the card is off while the rocket goes";
    EXPECT_EQ(Shown("Canvas/LaunchOverlay/CountPlate/Count"), "3");
    game.Run(kFps);
    EXPECT_EQ(Shown("Canvas/LaunchOverlay/CountPlate/Count"), "2");
    game.Run(kFps);
    EXPECT_EQ(Shown("Canvas/LaunchOverlay/CountPlate/Count"), "1");
    EXPECT_EQ(game.TimesPlayed(Audio::countdown_beep) - beeps, 3);
    EXPECT_EQ(rocket->LocalPosition().y, home) << "nothing moves before ignition";
    game.Idle(static_cast<int>((LaunchAnimation::kCountdown - 2.0f + LaunchAnimation::kIgnition) * kFps) + 30);
    EXPECT_EQ(game.TimesPlayed(Audio::rocket_ignition), 1);
    EXPECT_GT(rocket->LocalPosition().y, home + 0.2f) << "the rocket climbs after ignition";
    EXPECT_EQ(Launches(), 0) << "the launch waits for the flight";

    game.Idle(static_cast<int>(LaunchAnimation::kFlight * kFps) + 10);
    EXPECT_EQ(Launches(), 1);
    ASSERT_NE(game.root.Main(), nullptr) << "the new run's main scene";
    EXPECT_TRUE(SummaryOnTop());
    EXPECT_NE(Shown("Canvas/RunLine").find("Run 2"), std::string::npos) << Shown("Canvas/RunLine");
    EXPECT_FALSE(Find("Canvas/LaunchCard")->ActiveSelf()) << "the new run's rocket is not built";
}

// The finished rocket stands fully in view under its card's control, from
// wherever the player had scrolled; then the flight keeps it in view up
// through a sky that darkens into space.
TEST_F(LaunchGame, TheCameraShowsTheWholeRocketAndFollowsItIntoSpace) {
    const float before = game.CameraY();
    FinishRocket();
    game.Idle(2 * kFps);
    EXPECT_GT(game.CameraY(), before) << "the camera went up to the rocket";
    Node* rocket = Find("World/RocketYard/Rocket");
    Node* card = Find("Canvas/LaunchCard");
    const float nose = MainScene().NodeToScreen(*rocket).Apply({0.0f, YardArt::kRocketHeight}).y;
    const float foot = MainScene().NodeToScreen(*rocket).Apply({0.0f, 0.0f}).y;
    const float cardBottom = MainScene().NodeToScreen(*card).Apply({0.0f, -card->Size().y * 0.5f}).y;
    EXPECT_GT(nose, cardBottom) << "the nose shows below the card";
    EXPECT_LT(foot, static_cast<float>(game.Height())) << "and the rocket's foot above the screen's bottom";
    // The player may scroll away and back; the card's control brings the
    // rocket back into view.
    game.DragBy({225.0f, 700.0f}, -500.0f, 20);
    game.Pointer(PointerInput::Phase::Up, 225.0f, 200.0f);
    game.Idle(kFps);
    const float away = game.CameraY();

    Tap("Canvas/LaunchCard/Launch");
    game.Idle(2 * kFps);
    EXPECT_GT(game.CameraY(), away);
    EXPECT_GT(MainScene().NodeToScreen(*rocket).Apply({0.0f, YardArt::kRocketHeight}).y, cardBottom);
    Tap("Canvas/LaunchPopup/Panel/Action");
    const LaunchAnimation& flight = LaunchViews::Find(game.Main().Views())->Animation();
    game.Idle(static_cast<int>((LaunchAnimation::kCountdown + LaunchAnimation::kIgnition) * kFps));
    EXPECT_EQ(flight.Darkness(), 0.0f) << "daylight until lift-off";
    float darkness = 0.0f;
    for (int step = 0; step < 7 && flight.IsPlaying(); ++step) {
        game.Idle(kFps / 2);
        const Vec2 at = MainScene().NodeToScreen(*rocket).Apply({0.0f, YardArt::kRocketHeight * 0.5f});
        EXPECT_TRUE(rocket->ActiveInHierarchy()) << "step " << step;
        EXPECT_GT(at.y, 0.0f) << "the rocket in view, step " << step;
        EXPECT_LT(at.y, static_cast<float>(game.Height())) << "step " << step;
        EXPECT_GE(flight.Darkness(), darkness) << "the sky only darkens, step " << step;
        darkness = flight.Darkness();
    }
    EXPECT_GT(darkness, 0.9f) << "night at the end";
    EXPECT_GT(game.CameraY(), WorldLayout::kSkyTop) << "the camera went up past the sky";
}

// Between the runs there is no loading screen: every frame from the launch
// to the summary is the main scene's.
TEST_F(LaunchGame, ATapSkipsToTheLaunchWhichHappensOnceWithoutTheLoadingScreen) {
    FinishRocket();
    Confirm();
    game.Idle(kFps / 2);
    EXPECT_EQ(Launches(), 0);
    Tap("Canvas/LaunchOverlay");
    for (int frame = 0; frame < 5 * kFps; ++frame) {
        ASSERT_EQ(game.root.ActiveScene(), Scenes::MainScene) << "frame " << frame;
        ASSERT_EQ(game.root.Loading(), nullptr) << "frame " << frame;
        game.Idle(1);
    }
    EXPECT_EQ(Launches(), 1) << "launched once by the skip, not again when the flight would have ended";
    EXPECT_EQ(Sim().Launches().Record().runSeconds.size(), 1u);
    EXPECT_TRUE(SummaryOnTop());
    EXPECT_EQ(Find("Canvas/LaunchOverlay")->ActiveSelf(), false);

    // The summary closes onto the new run, which is already playing.
    Tap("Canvas/RunSummaryPopup/Panel/Continue");
    game.Idle(kFps);
    EXPECT_EQ(game.root.Navigation().GetStackCount(), 0);
    EXPECT_EQ(Sim().State().questState->questType, QuestType::produce_rolls_3x) << "run 2 begins with its line";
}

// The card's figures are the simulation's: the run's time on the game's
// clock, its cash, the investors it brought, the income factor they give,
// and the quickest run, here an earlier one.
TEST_F(LaunchGame, TheSummaryShowsTheLaunchedRunsFigures) {
    LaunchRecord record = Sim().Launches().Record();
    record.launches = 1;
    record.runSeconds = {100};
    record.runPlayedSeconds = 754.0;
    record.runEarned = LargeNumber(4.2, 6);
    Sim().Launches().Replace(record);
    FinishRocket();
    const LaunchPreview before = Sim().Launches().Preview();
    Confirm();
    Tap("Canvas/LaunchOverlay");
    game.Idle(2);
    ASSERT_TRUE(SummaryOnTop());

    const LaunchRecord& after = Sim().Launches().Record();
    ASSERT_EQ(after.launches, 2);
    ASSERT_EQ(after.runSeconds.size(), 2u);
    EXPECT_NEAR(static_cast<double>(after.runSeconds[1]), 755.0, 1.0) << "the run as played, not the Unix clock";
    EXPECT_EQ(Sim().Launches().Preview().factor, before.factorAfter);
    EXPECT_EQ(Shown("Canvas/RunSummaryPopup/Panel/Names"),
              "Run time\nCash earned\nInvestors gained\nIncome now\nQuickest run\n");
    EXPECT_EQ(Shown("Canvas/RunSummaryPopup/Panel/Values"),
              Utils::GenerateLongTimeTextDays(static_cast<int>(after.runSeconds[1])) + "\n" +
                  Utils::LNToString(before.runEarned, -1) + "\n+" + Utils::LNToString(before.earned, -1) + "\n" +
                  LaunchPopup::FactorText(before.factorAfter) + "\n1m 40s\n");
    EXPECT_EQ(Shown("Canvas/RunSummaryPopup/Panel/Record"), "");
    EXPECT_EQ(Shown("Canvas/RunSummaryPopup/Panel/Continue/Text"), "Start run 3");
    // The boardroom's button beside "Start run 3", not over it.
    Node* second = Find("Canvas/RunSummaryPopup/Panel/SecondButton");
    Node* first = Find("Canvas/RunSummaryPopup/Panel/Continue");
    ASSERT_TRUE(second->ActiveSelf()) << "the boardroom's button";
    EXPECT_EQ(Shown("Canvas/RunSummaryPopup/Panel/SecondButton/Text"), "Boardroom");
    EXPECT_GE(second->LocalPosition().x - second->Size().x * 0.5f, first->LocalPosition().x + first->Size().x * 0.5f)
        << "side by side, not over each other";
}

// Reduced motion: no countdown and no flight; the launch at once and the
// summary standing still from its first frame.
TEST_F(LaunchGame, ReducedMotionShowsTheSummaryAtOnce) {
    PlayerChoices::SetReduceMotion(true);
    game.Main().SetReduceMotion(true);
    FinishRocket();
    Confirm();
    game.Idle(2);
    EXPECT_EQ(Launches(), 1);
    ASSERT_TRUE(SummaryOnTop());
    EXPECT_FLOAT_EQ(game.root.Navigation().Top()->GetCanvasGroup().Alpha(), 1.0f) << "no fade";
    EXPECT_FLOAT_EQ(Find("Canvas/RunSummaryPopup/Panel")->LocalScale().x, 1.0f) << "no scale";
    EXPECT_EQ(game.TimesPlayed(Audio::countdown_beep), 0);
    // The launch popup, gone with the last run's scene before it had closed,
    // is not left on the stack under the card.
    Tap("Canvas/RunSummaryPopup/Panel/Continue");
    game.Idle(kFps);
    EXPECT_EQ(game.root.Navigation().GetStackCount(), 0);
}

}  // namespace
}  // namespace rf
