/*
 * Plays the assembled game through PlayedGame and checks two flows that cross several systems. One
 * saves, reloads and follows the way back through the loading scene to a main scene restored from
 * that save. The other upgrades the warehouse until a delivery man is hired and counts the sound
 * this plays. Nothing advances by itself: the tests run the frames, so the frame counts between
 * the steps matter.
 */
#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "transport/DeliverySystem.h"
#include "world/WorldLayout.h"

namespace rf {
namespace {

TEST(SceneFlow, AReloadGoesBackToTheLoadingSceneAndBuildsAFreshMainScene) {
    test::PlayedGame game;
    ASSERT_EQ(game.root.ActiveScene(), Scenes::MainScene);
    MinerGenerator& first = *game.root.Simulation().Lines().GetGenerators().at(0);
    ASSERT_EQ(game.root.Simulation().Shop().UnlockLine(first), PurchaseResult::Bought);
    ASSERT_TRUE(game.root.Simulation().Lines().GetGenerators().at(0)->IsOwned().Value());
    // The ownership check after the reload reads what was saved here, so the purchase must be on
    // disk before the reload starts.
    game.root.Simulation().SaveAndWait();

    game.root.Simulation().Controller().Reload();
    game.Run(2);
    EXPECT_EQ(game.root.ActiveScene(), Scenes::LoadingScene);
    EXPECT_EQ(game.root.Main(), nullptr);
    ASSERT_NE(game.root.Loading(), nullptr);
    // The loading screen's second again, then the main scene anew.
    game.Run(30);
    EXPECT_EQ(game.root.ActiveScene(), Scenes::LoadingScene);
    // Frame 32 after the reload is still the loading scene; by frame 72 the main scene must be
    // open.
    game.Run(40);
    ASSERT_EQ(game.root.ActiveScene(), Scenes::MainScene);
    ASSERT_NE(game.root.Main(), nullptr);
    EXPECT_TRUE(game.root.Simulation().IsMainSceneBuilt());
    // The game was loaded again from its save.
    EXPECT_TRUE(game.root.Simulation().Lines().GetGenerators().at(0)->IsOwned().Value());
    // And the new scene's popups open through the one navigation.
    game.Main().Opener().ShowUpgradeWarehouse();
    game.Idle(30);
    EXPECT_EQ(game.root.Navigation().Top(), &game.Main().PopupView(MainScene::Popup::UpgradeWarehouse).Screen());
}

TEST(SceneFlow, HiringADeliveryManPlaysTheMilestoneSound) {
    test::PlayedGame game;
    GameSession& sim = game.root.Simulation();
    sim.State().IncrementMoney(LargeNumber(1.0, 30));
    const std::size_t men = sim.Delivery().DeliveryManPorters().size();
    const long before = game.TimesPlayed(Audio::milestone_reached);
    ASSERT_GE(before, 0);
    // Level 10 hires the second man.
    int upgrades = 0;
    while (sim.Delivery().DeliveryManPorters().size() == men && upgrades < 20) {
        ASSERT_EQ(sim.Shop().UpgradeWarehouse(), PurchaseResult::Bought);
        ++upgrades;
        // No frame runs inside this loop, so the sound has to be played within the upgrade call
        // itself. Checking after each upgrade also catches a sound that comes before the hire.
        EXPECT_EQ(game.TimesPlayed(Audio::milestone_reached),
                  before + (sim.Delivery().DeliveryManPorters().size() > men ? 1 : 0));
    }
    EXPECT_GT(sim.Delivery().DeliveryManPorters().size(), men);
    EXPECT_EQ(game.TimesPlayed(Audio::milestone_reached), before + 1);
}

}  // namespace
}  // namespace rf
