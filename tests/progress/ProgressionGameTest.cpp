#include <gtest/gtest.h>

#include <vector>

#include "game/GameFixture.h"
#include "players/GreedyPlayer.h"
#include "progress/QuestTracker.h"
#include "progress/TutorialProgress.h"
#include "state/PrefsHelper.h"
#include "state/QuestState.h"
#include "transport/StateNames.h"

namespace rf {
namespace {

// A new player's game with no view at all: the taps and purchases go
// through the session, and the tutorial hears of each guided act from the
// test, as the views would tell it. Quests, the tutorial and the rocket
// move on by themselves.
class ProgressionGame : public testing::GameFixture {
protected:
    void Begin() {
        GameSessionOptions options = Options();
        options.tutorialFinished = false;
        Start(options);
        watch = game->Quests().Completed().Subscribe(
            [this](const QuestCompletion& c) { completed.push_back(static_cast<int>(c.quest.questType)); });
    }
    TutorialProgress& Tutorial() { return game->Tutorial(); }

    void RunFor(double seconds) { game->RunFor(seconds); }
    void LineCycle() {
        ASSERT_TRUE(game->TapLine(0));
        ASSERT_TRUE(RunUntil([&] { return !Line(0).IsActivated(); }, 30.0));
        Tutorial().GuidedLineCycleEnded();
    }
    // A carrier's trip: it leaves its rest and comes back to it.
    void Trip(Porter& carrier) {
        ASSERT_TRUE(RunUntil([&] { return carrier.GetStateName() != StateNames::Idle; }, 5.0));
        ASSERT_TRUE(RunUntil([&] { return carrier.GetStateName() == StateNames::Idle; }, 60.0));
    }
    void LiftTrip() {
        ASSERT_TRUE(game->TapLift());
        Trip(Lift());
        Tutorial().GuidedLiftTripEnded();
    }
    void Delivery() {
        ASSERT_EQ(game->TapDeliveryMen(), 1);
        Trip(DeliveryMan());
        Tutorial().GuidedDeliveryEnded();
    }
    // Taps what no manager runs until `done`, at most `seconds`.
    bool TapUntil(const std::function<bool()>& done, double seconds) {
        const double end = game->GameTime() + seconds;
        while (!done()) {
            if (game->GameTime() >= end) return false;
            if (!Line(0).IsAutoMiner() && !Line(0).IsActivated()) game->TapLine(0);
            if (!Lift().State().is_auto && Lift().GetStateName() == StateNames::Idle) game->TapLift();
            game->Frame();
        }
        return true;
    }

    Subscription watch;
    std::vector<int> completed;
};

TEST_F(ProgressionGame, ANewPlayerGoesThroughTheTutorialAndTheQuestsToTheFirstRocketStage) {
    Begin();
    game->Frame();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::unlock_first_line));
    EXPECT_EQ(game->Quests().CurrentQuest(), nullptr);

    ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    Tutorial().FirstLineBought();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::activate_first_line_3x));
    game->Frame();
    EXPECT_EQ(State().questState->questType, QuestType::produce_rolls_3x);
    for (int i = 0; i < 3; ++i) LineCycle();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::activate_elevator));
    EXPECT_EQ(State().firstLineRollCounter, 3);
    LiftTrip();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::activate_courier));
    Delivery();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::show_upgradebutton_arrow));
    ASSERT_EQ(game->Shop().BuyWorker(Line(0)), PurchaseResult::Bought);
    Tutorial().GuidedLineUpgradeBought();
    Tutorial().UpgradePopupClosed();
    // Rounds of line, lift and delivery until the delivery manager can be
    // paid; nothing is saved meanwhile.
    for (int round = 0; round < 20 && Tutorial().IsAt(TutorialSteps::activate_first_line_v2); ++round) {
        LineCycle();
        LiftTrip();
        Delivery();
    }
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::show_shop_manager_arrow));
    EXPECT_EQ(TutorialProgress::Phase(), 0);
    // The player takes a moment to find the highlighted spot.
    RunFor(0.5);
    Tutorial().ManagerSpotTapped();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::show_hire_button_arrow));
    ASSERT_EQ(game->Shop().HireWarehouseManager(), PurchaseResult::Bought);
    Tutorial().ShopManagerHiredInTutorial();
    EXPECT_EQ(TutorialProgress::Phase(), 1);

    // The free phase: the lift manager's step comes with his price.
    ASSERT_TRUE(TapUntil([&] { return Tutorial().IsAt(TutorialSteps::show_warehouse_manager_arrow); }, 600.0));
    EXPECT_GE(Cash(), game->Settings().warehouseManagerPrice);
    Tutorial().ManagerSpotTapped();
    ASSERT_EQ(game->Shop().HireLiftManager(), PurchaseResult::Bought);
    Tutorial().LiftManagerHiredInTutorial();
    EXPECT_EQ(TutorialProgress::Phase(), 2);
    ASSERT_TRUE(TapUntil([&] { return game->Shop().QuoteLineManager(Line(0)).affordable; }, 600.0));
    ASSERT_EQ(game->Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    Tutorial().LineManagerHired();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::tutorial_finished));
    EXPECT_TRUE(TutorialProgress::IsFinished());

    // Managers run everything: the cash quests fill, then the second line.
    ASSERT_TRUE(RunUntil([&] { return State().questState->questType == QuestType::unlock_line_2_1x; }, 1200.0))
        << "stuck at quest " << static_cast<int>(State().questState->questType);
    ASSERT_TRUE(RunUntil([&] { return game->Shop().QuoteUnlockLine(Line(1)).affordable; }, 600.0));
    ASSERT_EQ(game->Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    ASSERT_TRUE(RunUntil([&] { return State().questState->questType == QuestType::build_rocket_stage_1; }, 5.0));
    EXPECT_EQ(State().rocketStageCount, 0);

    // The rocket counts what comes in from here; an eager player builds its
    // first stage.
    GreedyPlayer player(*game);
    for (int i = 0; i < 60 * 3600 && State().rocketStageCount < 1; ++i) {
        game->Frame();
        player.Act();
    }
    EXPECT_EQ(State().rocketStageCount, 1);
    EXPECT_EQ(State().questState->questType, QuestType::build_rocket_stage_2);
    std::vector<int> inOrder;
    for (int q = 1; q <= 13; ++q) inOrder.push_back(q);
    EXPECT_EQ(completed, inOrder);
}

}  // namespace
}  // namespace rf
