#include <gtest/gtest.h>

#include <string>

#include "control/GameSession.h"
#include "control/launch/RocketLaunch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "platform/PlayedGame.h"
#include "screens/NavigationSystem.h"
#include "state/GameState.h"
#include "world/yard/LaunchAnimation.h"

namespace rf {
namespace {

// The launch as the window plays it: the card over the HUD, its popup, the
// rocket's climb, then the new run.
struct LaunchGame : ::testing::Test {
    test::PlayedGame game;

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
        GameSession& sim = game.root.Simulation();
        // As a played rocket: its cost earned, so the launch brings investors.
        sim.State().buildRocketProgress.SetValue(sim.Settings().rocketStagesMilestones.back());
        sim.State().rocketStageCount = -1;
        game.Run(1);
    }
};

TEST_F(LaunchGame, TheCardOpensThePopupAndTheRocketFliesIntoTheNextRun) {
    ASSERT_NE(Find("Canvas/LaunchCard"), nullptr);
    EXPECT_FALSE(Find("Canvas/LaunchCard")->ActiveSelf()) << "no card before the rocket is finished";
    EXPECT_FALSE(Find("Canvas/RunLine")->ActiveSelf()) << "the first run without investors says nothing";

    FinishRocket();
    ASSERT_TRUE(Find("Canvas/LaunchCard")->ActiveSelf());
    Tap("Canvas/LaunchCard/Launch");
    game.Run(30);
    EXPECT_EQ(game.root.Navigation().GetStackCount(), 1);
    EXPECT_EQ(Shown("Canvas/LaunchPopup/Panel/Kept"), "You keep: your investors, run 2 next");
    EXPECT_EQ(Shown("Canvas/LaunchPopup/Panel/Restarts"),
              "Starting again: lines, workers, elevator,\nwarehouse, managers and cash");
    EXPECT_NE(Shown("Canvas/LaunchPopup/Panel/Investors").find("investors"), std::string::npos);

    Node* rocket = Find("World/RocketYard/Rocket");
    ASSERT_NE(rocket, nullptr);
    const float home = rocket->LocalPosition().y;
    Tap("Canvas/LaunchPopup/Panel/Action");
    game.Run(30);
    EXPECT_FALSE(Find("Canvas/LaunchCard")->ActiveSelf()) << "the card is off while the rocket goes";
    EXPECT_EQ(game.root.Simulation().Launches().Record().launches, 0) << "the launch waits for the flight";
    game.Run(static_cast<uint64_t>(LaunchAnimation::kIgnition * 60.0f) + 30);
    EXPECT_GT(rocket->LocalPosition().y, home + 1.0f) << "the rocket climbs after ignition";

    game.Run(static_cast<uint64_t>(LaunchAnimation::kFlight * 60.0f) + 120);
    EXPECT_EQ(game.root.Simulation().Launches().Record().launches, 1);
    ASSERT_NE(game.root.Main(), nullptr) << "the new run's main scene";
    EXPECT_NE(Shown("Canvas/RunLine").find("Run 2"), std::string::npos) << Shown("Canvas/RunLine");
    EXPECT_FALSE(Find("Canvas/LaunchCard")->ActiveSelf()) << "the new run's rocket is not built";
}

}  // namespace
}  // namespace rf
