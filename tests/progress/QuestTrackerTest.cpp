#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "progress/QuestTracker.h"
#include "progress/RocketBuild.h"
#include "state/PrefsHelper.h"
#include "state/QuestState.h"

namespace rf {
namespace {

// The quest chain as the game session runs it, without any view: the
// tracker moves on by itself, frame by frame.
class QuestTrackerTest : public testing::GameFixture {
protected:
    void Begin(std::unique_ptr<QuestState> quest = nullptr, bool tutorFinished = true) {
        GameSessionOptions options = Options();
        options.tutorialFinished = tutorFinished;
        Start(options);
        if (quest) State().questState = std::move(quest);
        completions = game->Quests().Completed().Subscribe(
            [this](const QuestCompletion& c) { completed.push_back(c.quest.questType); });
    }
    static std::unique_ptr<QuestState> Counted(QuestType type, int32_t target, int32_t current) {
        auto q = std::make_unique<QuestState>();
        q->questType = type;
        q->targetAmount = target;
        q->currentAmount = current;
        return q;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame();
    }
    QuestType Type() { return State().questState ? State().questState->questType : QuestType::undefined; }
    void SetCash(double cash) { State().playerMoney.SetValue(LargeNumber(cash)); }

    Subscription completions;
    std::vector<QuestType> completed;
};

// The cash quests follow every change of the cash; a quest that starts past
// its target completes once, and the next one is the quest that follows it.
TEST_F(QuestTrackerTest, AStartAt350OnCollect300CompletesOnce) {
    Begin(Counted(QuestType::collect_coins_300x, 300, 0));
    SetCash(350.0);
    game->Frame();
    for (int i = 0; i < 90; ++i) {
        SetCash(360.0 + i);
        game->Frame();
    }
    EXPECT_EQ(completed, std::vector<QuestType>{QuestType::collect_coins_300x});
    EXPECT_EQ(Type(), QuestType::hire_lift_manager_1x);
    EXPECT_EQ(State().questState->currentAmount, 0);
    EXPECT_EQ(State().questState->targetAmount, 1);
    EXPECT_EQ(game->Quests().CompletedCount(), 1);
}

// Cash in the wallet but not collected yet (the welcome back's earnings
// under its popup) does not count: the quest shows the cash without it and
// does not complete on it; collected, it counts at once.
TEST_F(QuestTrackerTest, UncollectedCashCountsOnceCollected) {
    Begin(Counted(QuestType::collect_coins_2000x, 2000, 1500));
    SetCash(1500.0);
    game->Frame();
    // The return's 1000 is credited with the offer.
    game->Quests().SetUncollectedCash(LargeNumber(1000.0));
    SetCash(2500.0);
    Frames(3);
    EXPECT_EQ(State().questState->currentAmount, 1500);
    EXPECT_TRUE(completed.empty()) << "completed on cash not collected";
    // Cash earned meanwhile counts.
    SetCash(2600.0);
    game->Frame();
    EXPECT_EQ(State().questState->currentAmount, 1600);

    game->Quests().SetUncollectedCash(LargeNumber{});
    Frames(2);
    EXPECT_EQ(completed, std::vector<QuestType>{QuestType::collect_coins_2000x});
}

// A quest completes in the frame its progress reaches the target, and the
// next quest is in at once: no animation holds the chain up.
TEST_F(QuestTrackerTest, TheNextQuestIsInTheFrameAfterTheSignal) {
    Begin(Counted(QuestType::hire_line_manager_1x, 1, 0));
    Frames(3);
    State().lineManagerHired = 1;
    game->Frame();
    EXPECT_EQ(State().questState->currentAmount, 1);
    EXPECT_TRUE(completed.empty());
    game->Frame();
    EXPECT_EQ(completed, std::vector<QuestType>{QuestType::hire_line_manager_1x});
    EXPECT_EQ(Type(), QuestType::collect_coins_2000x);
}

// A signal raised before its quest came is not lost.
TEST_F(QuestTrackerTest, ASignalRaisedEarlyCountsWhenItsQuestComes) {
    Begin(Counted(QuestType::deliver_rolls_to_shop_1x, 1, 0));
    State().firstElevatorDelivered = 1;
    State().firstCuriersRollDelivered = 1;
    Frames(10);
    EXPECT_EQ(completed,
              (std::vector<QuestType>{QuestType::deliver_rolls_to_shop_1x, QuestType::deliver_rolls_to_residents_1x}));
    EXPECT_EQ(Type(), QuestType::upgrade_line_1x);
}

// The hire and second-line flags are not saved: after a restart, a manager
// already hired or a second line already bought completes its quest when it
// comes, and a first line run by a manager counts its cycles.
TEST_F(QuestTrackerTest, WhatAlreadyStandsDoneCompletesItsQuest) {
    struct Case {
        QuestType quest;
        std::function<void(GameSession&)> stand;
    };
    const Case cases[] = {
        {QuestType::hire_shop_manager_1x, [](GameSession& g) { g.State().deliveryManStates->front()->is_auto = true; }},
        {QuestType::hire_lift_manager_1x, [](GameSession& g) { g.State().porterState->is_auto = true; }},
        {QuestType::hire_line_manager_1x, [](GameSession& g) { g.Lines().FindGenerator(0)->SetAutomaticMiner(true); }},
        {QuestType::unlock_line_2_1x, [](GameSession& g) { g.Lines().FindGenerator(1)->Own(); }},
        {QuestType::produce_rolls_3x, [](GameSession& g) { g.Lines().FindGenerator(0)->SetAutomaticMiner(true); }},
    };
    for (const Case& c : cases) {
        game.reset();
        std::filesystem::remove_all(dir.Path());
        completed.clear();
        Begin(Counted(c.quest, c.quest == QuestType::produce_rolls_3x ? 3 : 1, 0));
        ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
        c.stand(*game);
        game->RunFor(30.0);
        EXPECT_EQ(completed.empty() ? QuestType::undefined : completed.front(), c.quest)
            << "quest " << static_cast<int>(c.quest) << " never completed";
    }
}

// With the progress already past two milestones when the chain reaches the
// rocket, it goes straight to the first stage not yet passed.
TEST_F(QuestTrackerTest, AJumpOverTwoMilestonesSkipsTheirQuests) {
    Begin(Counted(QuestType::unlock_line_2_1x, 1, 0));
    const auto& milestones = game->Settings().rocketStagesMilestones;
    State().buildRocketProgress.SetValue(milestones.at(1) * 2.0);
    ASSERT_LT(State().buildRocketProgress.Value(), milestones.at(2));
    State().secondLineUnlocked = 1;
    Frames(5);
    EXPECT_EQ(completed, std::vector<QuestType>{QuestType::unlock_line_2_1x});
    EXPECT_EQ(Type(), QuestType::build_rocket_stage_3);
    EXPECT_EQ(State().questState->lnTargetAmount, milestones.at(2));
}

// Past the last milestone the chain ends with an undefined quest, and
// nothing completes again.
TEST_F(QuestTrackerTest, TheChainEndsCleanly) {
    Begin();
    auto last = std::make_unique<QuestState>();
    last->questType = QuestType::build_rocket_stage_4;
    last->isLnTarget = true;
    last->lnTargetAmount = game->Settings().rocketStagesMilestones.at(3);
    State().questState = std::move(last);
    game->Frame();
    const LargeNumber lastMilestone = game->Settings().rocketStagesMilestones.back();
    State().IncrementMoney(lastMilestone * 2.0);  // past stage 5 as well
    Frames(10);
    EXPECT_EQ(completed, std::vector<QuestType>{QuestType::build_rocket_stage_4});
    EXPECT_EQ(Type(), QuestType::undefined);
    State().IncrementMoney(lastMilestone * 2.0);
    Frames(10);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(State().rocketStageCount, -1);
}

// Completing the warehouse manager's quest saves the game with the next
// quest in.
TEST_F(QuestTrackerTest, CompletingTheWarehouseManagerQuestSaves) {
    Begin(Counted(QuestType::hire_shop_manager_1x, 1, 0));
    game->Frame();
    game->FlushFiles();
    std::filesystem::remove(game->SavePath());
    State().shopManagerHired = 1;
    Frames(2);
    ASSERT_EQ(Type(), QuestType::collect_coins_300x);
    game->FlushFiles();
    EXPECT_TRUE(std::filesystem::exists(game->SavePath()));
}

// A save without a quest, before the tutorial's first phase ends, gets none
// until the tutorial gives the first quest.
TEST_F(QuestTrackerTest, TheTutorialGivesTheFirstQuest) {
    Begin(nullptr, /*tutorFinished=*/false);
    State().questState.reset();
    Frames(3);
    EXPECT_EQ(game->Quests().CurrentQuest(), nullptr);
    ASSERT_TRUE(game->Quests().StartFirstQuest());
    game->Frame();
    EXPECT_EQ(Type(), QuestType::produce_rolls_3x);
    for (int rolls = 1; rolls <= 3; ++rolls) {
        State().firstLineRollCounter = rolls;
        game->Frame();
    }
    game->Frame();
    EXPECT_EQ(Type(), QuestType::deliver_rolls_to_shop_1x);
}

}  // namespace
}  // namespace rf
