#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "progress/QuestTracker.h"
#include "progress/TutorialProgress.h"
#include "state/PrefsHelper.h"
#include "state/QuestState.h"

namespace rf {
namespace {

using Act = void (TutorialProgress::*)();

// One row per act and starting step. An act that serves two steps needs a row for each, because
// its target and its signal can differ.
struct ActCase {
    const char* name;
    TutorialSteps from;
    Act act;
    TutorialSteps to;
    int32_t GameState::*signal;  // raised to 1 by the act, or null
};

// A new player's game, the tutorial at a chosen step.
class TutorialActs : public testing::GameFixture, public ::testing::WithParamInterface<ActCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameSessionOptions options = Options();
        options.tutorialFinished = false;
        Start(options);
        // One frame runs before a test picks its step, so the opening work of the session cannot
        // overwrite that step later.
        game->Frame();
    }
    TutorialProgress& Tutorial() { return game->Tutorial(); }
};

// Each act moves its own step on and writes the signal its quest counts;
// the same act at any other step changes nothing.
TEST_P(TutorialActs, MovesOnlyItsOwnStep) {
    const ActCase& c = GetParam();
    Tutorial().SetStep(c.from);
    std::vector<int> announced;
    // Subscribing after SetStep keeps the starting step out of the list; what is recorded from
    // here on comes from the act.
    Subscription watch = Tutorial().Step().SubscribeChanges([&](const int& s) { announced.push_back(s); });
    (Tutorial().*c.act)();
    EXPECT_EQ(Tutorial().CurrentStep(), static_cast<int>(c.to));
    EXPECT_EQ(announced, std::vector<int>{static_cast<int>(c.to)});
    if (c.signal != nullptr) {
        EXPECT_EQ(State().*c.signal, 1);
    }

    // The second half needs a step the act does not own. No row starts at hard_firstpart_finish,
    // so it is foreign to all of them.
    const TutorialSteps elsewhere =
        c.from == TutorialSteps::tutorial_finished ? TutorialSteps::none : TutorialSteps::hard_firstpart_finish;
    Tutorial().SetStep(elsewhere);
    // The first call left the signal at 1. It goes back to 0 so that a second, unwanted raise
    // would show.
    if (c.signal != nullptr) State().*c.signal = 0;
    // The watch is still live and has recorded the move to the foreign step, so the list is
    // emptied before the act runs again.
    announced.clear();
    (Tutorial().*c.act)();
    EXPECT_EQ(Tutorial().CurrentStep(), static_cast<int>(elsewhere));
    EXPECT_TRUE(announced.empty());
    if (c.signal != nullptr) {
        EXPECT_EQ(State().*c.signal, 0);
    }
}

// GuidedLiftTripEnded appears twice: in the first round it raises firstElevatorDelivered, in the
// second it moves on without a signal listed. ManagerSpotTapped leads from either manager's arrow
// to the same hire button step. The second round's delivery has no row, since its target depends
// on the cash; TheSecondRoundWaitsForTheCash covers it.
INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialActs,
    ::testing::Values(ActCase{"FirstLineBought", TutorialSteps::unlock_first_line, &TutorialProgress::FirstLineBought,
                              TutorialSteps::activate_first_line_3x, nullptr},
                      ActCase{"LiftTrip", TutorialSteps::activate_elevator, &TutorialProgress::GuidedLiftTripEnded,
                              TutorialSteps::activate_courier, &GameState::firstElevatorDelivered},
                      ActCase{"SecondLiftTrip", TutorialSteps::activate_elevator_v2,
                              &TutorialProgress::GuidedLiftTripEnded, TutorialSteps::activate_courier_v2, nullptr},
                      ActCase{"Delivery", TutorialSteps::activate_courier, &TutorialProgress::GuidedDeliveryEnded,
                              TutorialSteps::show_upgradebutton_arrow, &GameState::firstCuriersRollDelivered},
                      ActCase{"LineUpgrade", TutorialSteps::show_upgradebutton_arrow,
                              &TutorialProgress::GuidedLineUpgradeBought, TutorialSteps::show_close_upgrade_popup_arrow,
                              &GameState::firstLineUpgraded},
                      ActCase{"PopupClosed", TutorialSteps::show_close_upgrade_popup_arrow,
                              &TutorialProgress::UpgradePopupClosed, TutorialSteps::activate_first_line_v2, nullptr},
                      ActCase{"SecondLineCycle", TutorialSteps::activate_first_line_v2,
                              &TutorialProgress::GuidedLineCycleEnded, TutorialSteps::activate_elevator_v2, nullptr},
                      ActCase{"ShopManagerSpot", TutorialSteps::show_shop_manager_arrow,
                              &TutorialProgress::ManagerSpotTapped, TutorialSteps::show_hire_button_arrow, nullptr},
                      ActCase{"LiftManagerSpot", TutorialSteps::show_warehouse_manager_arrow,
                              &TutorialProgress::ManagerSpotTapped, TutorialSteps::show_hire_button_arrow, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// Same new player's game as above, but each test calls Begin itself and then walks through several
// acts in a row.
class TutorialProgressTest : public testing::GameFixture {
protected:
    void Begin() {
        GameSessionOptions options = Options();
        options.tutorialFinished = false;
        Start(options);
        game->Frame();
    }
    TutorialProgress& Tutorial() { return game->Tutorial(); }
};

// Three guided starts of the first line, each announced again, then the
// lift's turn; the quest counts them.
TEST_F(TutorialProgressTest, ThreeGuidedCyclesLeadToTheLift) {
    Begin();
    ASSERT_TRUE(Tutorial().IsAt(TutorialSteps::unlock_first_line));
    Tutorial().FirstLineBought();
    ASSERT_NE(game->Quests().CurrentQuest(), nullptr);
    EXPECT_EQ(game->Quests().CurrentType(), QuestType::produce_rolls_3x);
    std::vector<int> announced;
    // The watch starts after FirstLineBought, so the move to the guided starts is not in the list.
    Subscription watch = Tutorial().Step().SubscribeChanges([&](const int& s) { announced.push_back(s); });
    for (int i = 0; i < 3; ++i) Tutorial().GuidedLineCycleEnded();
    // The first two cycles announce step 2 again although its value stays the same, which lets a
    // listener repeat the guidance; the third moves on to step 3.
    EXPECT_EQ(announced, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(State().firstLineRollCounter, 3);
    EXPECT_EQ(Tutorial().GuidedLineCyclesDone(), 3);
}

// After the second round's delivery the cash signal waits until the cash
// covers "Collect 100 Cash", and the delivery manager is offered only once
// he can be paid.
TEST_F(TutorialProgressTest, TheSecondRoundWaitsForTheCash) {
    Begin();
    // The quest is put in by hand, because a new game has not come this far in the chain. With 40
    // of 100 in cash, its target is not covered yet.
    auto quest = std::make_unique<QuestState>();
    quest->questType = QuestType::collect_coins_100x;
    quest->targetAmount = 100;
    State().questState = std::move(quest);
    State().playerMoney.SetValue(LargeNumber(40.0));
    Tutorial().SetStep(TutorialSteps::activate_courier_v2);
    // The cash cannot pay the manager, so the delivery leads back to the line for another round
    // instead of to his arrow.
    Tutorial().GuidedDeliveryEnded();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::activate_first_line_v2));
    game->Frame();
    // The signal is held back by the missing cash: the frame has run, but 40 is below 100. It is
    // the frame after the cash rises that raises it, with no further delivery.
    EXPECT_EQ(State().secondCuriersRollDelivered, 0);
    State().playerMoney.SetValue(game->Settings().shopManagerPrice * 2.0);
    game->Frame();
    EXPECT_EQ(State().secondCuriersRollDelivered, 1);
    // The step has moved back to the line, where this act does nothing, so the test returns to the
    // delivery before it tries again with enough cash.
    Tutorial().SetStep(TutorialSteps::activate_courier_v2);
    Tutorial().GuidedDeliveryEnded();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::show_shop_manager_arrow));
}

// The cash the signal waits for is the collect quest's target in the
// settings, not a fixed 100: with 250 there, 150 in the wallet is short and
// the quest completes only once 250 are in.
TEST_F(TutorialProgressTest, TheCashSignalWaitsForTheCollectTargetOfTheSettings) {
    Begin();
    game->Settings().questsTargets[static_cast<std::size_t>(QuestType::collect_coins_100x)] = 250;
    auto quest = std::make_unique<QuestState>();
    quest->questType = QuestType::collect_coins_100x;
    quest->targetAmount = 250;
    State().questState = std::move(quest);
    State().playerMoney.SetValue(LargeNumber(150.0));
    Tutorial().SetStep(TutorialSteps::activate_courier_v2);
    Tutorial().GuidedDeliveryEnded();
    game->Frame();
    EXPECT_EQ(State().secondCuriersRollDelivered, 0) << "raised below the target";
    EXPECT_EQ(game->Quests().CurrentType(), QuestType::collect_coins_100x);
    State().playerMoney.SetValue(LargeNumber(260.0));
    game->Frame();
    EXPECT_EQ(State().secondCuriersRollDelivered, 1);
    EXPECT_TRUE(RunUntil([&] { return game->Quests().CurrentType() != QuestType::collect_coins_100x; }, 1.0))
        << "the quest completes";
}

// The hires through the highlight end the phases; the first line manager
// ends the tutorial once.
TEST_F(TutorialProgressTest, TheHiresEndThePhasesAndTheTutorial) {
    Begin();
    // The hire counts from whatever step the tutorial is at; here it is still the opening one,
    // with no arrow or hire button step before it.
    Tutorial().ShopManagerHiredInTutorial();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::hard_firstpart_finish));
    EXPECT_EQ(TutorialProgress::Phase(), 1);
    EXPECT_EQ(State().shopManagerHired, 1);
    Tutorial().LiftManagerHiredInTutorial();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::unlock_catwalk_manager));
    EXPECT_EQ(TutorialProgress::Phase(), 2);
    EXPECT_EQ(State().liftManagerHired, 1);
    std::vector<int> announced;
    Subscription watch = Tutorial().Step().SubscribeChanges([&](const int& s) { announced.push_back(s); });
    Tutorial().LineManagerHired();
    // The repeated hire must stay without effect: one announcement in the list, and the signal
    // still at 1 rather than 2.
    Tutorial().LineManagerHired();
    EXPECT_EQ(announced, std::vector<int>{static_cast<int>(TutorialSteps::tutorial_finished)});
    EXPECT_TRUE(TutorialProgress::IsFinished());
    EXPECT_EQ(State().lineManagerHired, 1);
}

// In the free phase the lift manager's step comes by itself once his price
// is reached, with the delivery men automatic and the lift not; once. Until
// then the step is said to wait for the cash; in the guided phase nothing
// waits (its rounds earn the price).
TEST_F(TutorialProgressTest, TheLiftManagerIsOfferedAtHisPrice) {
    Begin();
    const LargeNumber price = game->Settings().warehouseManagerPrice;
    // The offer requires every delivery man to be automatic, so all are switched over before the
    // cash is varied.
    for (auto& man : *State().deliveryManStates) man->is_auto = true;
    State().playerMoney.SetValue(price * 0.5);
    EXPECT_EQ(Tutorial().WaitingForCash().step, TutorialSteps::none) << "the guided phase";

    // Storing phase 1 as finished opens the free phase without playing the guided one. From here
    // on the same half price counts as waiting.
    PrefsHelper::SaveTutorPhaseFinished(1);
    game->Frame();
    EXPECT_FALSE(Tutorial().IsAt(TutorialSteps::show_warehouse_manager_arrow));
    const TutorialProgress::ManagerOffer waiting = Tutorial().WaitingForCash();
    EXPECT_EQ(waiting.step, TutorialSteps::show_warehouse_manager_arrow);
    EXPECT_TRUE(waiting.price == price);

    State().playerMoney.SetValue(price);
    // The answer follows the cash at the time of the call; no frame has run since the price was
    // reached. Exactly the price is enough.
    EXPECT_EQ(Tutorial().WaitingForCash().step, TutorialSteps::none) << "the cash covers it";
    game->Frame();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::show_warehouse_manager_arrow));
    Tutorial().SetStep(TutorialSteps::hard_firstpart_finish);
    // The cash is short again, just as when the step was said to wait, yet nothing waits now,
    // because the offer has already been made.
    State().playerMoney.SetValue(price * 0.5);
    game->Frame();
    EXPECT_TRUE(Tutorial().IsAt(TutorialSteps::hard_firstpart_finish)) << "offered once";
    EXPECT_EQ(Tutorial().WaitingForCash().step, TutorialSteps::none) << "offered once";
}

}  // namespace
}  // namespace rf
