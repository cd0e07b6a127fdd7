#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "progress/QuestTracker.h"
#include "quests/IQuestPanelView.h"
#include "quests/QuestPanelPresenter.h"

namespace rf {
namespace {

// A panel that records what it was told; its animations last `animFrames`
// of its owner's frames.
class RecordingPanel final : public IQuestPanelView {
public:
    bool IsShown() const override { return shown; }
    void SetShown(bool s) override { shown = s; }
    void SetQuestName(std::string_view n) override { name = n; }
    void SetProgress(std::string_view t, float b) override {
        text = t;
        bar = b;
    }
    void PlayShowAnimation() override {
        ++shows;
        animLeft = animFrames;
    }
    void PlayHideAnimation() override {
        ++hides;
        animLeft = animFrames;
    }
    bool IsAnimationPlaying() const override { return animLeft > 0; }
    void Tick() {
        if (animLeft > 0) --animLeft;
    }

    bool shown = false;
    std::string name, text;
    float bar = -1.0f;
    int shows = 0, hides = 0, animFrames = 20, animLeft = 0;
};

// The panel over the whole simulation (tutorial finished), with recorded
// hooks. The session's quest tracker moves the quests on; the panel only
// plays their completions.
class QuestPanelTest : public testing::GameFixture {
protected:
    void Begin(std::unique_ptr<QuestState> quest = nullptr) {
        Start();
        if (quest) State().questState = std::move(quest);
        QuestPanelHooks hooks;
        hooks.playNewQuestSound = [this] { ++newSounds; };
        hooks.playCompleteQuestSound = [this] { ++completions; };
        hooks.forceCloseCurrentScreen = [this] { ++forcedCloses; };
        hooks.moveCameraTo = [this](Vec3f at) { glides.push_back(at.y); };
        hooks.unblockCamera = [this] { ++unblocks; };
        hooks.rocket.stagePosition = [](int stage) { return Vec3f{0, 10.0f + static_cast<float>(stage), 0}; };
        hooks.rocket.showOrHideStage = [this](int stage, bool show) {
            stageCalls.push_back(show ? stage : -stage - 100);
        };
        hooks.rocket.playStageCompleteEffect = [this](int stage) { effects.push_back(stage); };
        presenter = std::make_unique<QuestPanelPresenter>(game->Quests(), panel, std::move(hooks));
    }
    static std::unique_ptr<QuestState> Counted(QuestType type, int32_t target, int32_t current) {
        auto q = std::make_unique<QuestState>();
        q->questType = type;
        q->targetAmount = target;
        q->currentAmount = current;
        return q;
    }
    // One game frame, then the panel's.
    void Frame() {
        game->Frame();
        presenter->Update(GameSession::kFrameSeconds);
        panel.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    QuestType Type() { return State().questState ? State().questState->questType : QuestType::undefined; }
    QuestType Shown() { return presenter->ShownQuest() ? presenter->ShownQuest()->questType : QuestType::undefined; }
    void SetCash(double cash) { State().playerMoney.SetValue(LargeNumber(cash)); }

    RecordingPanel panel;
    std::unique_ptr<QuestPanelPresenter> presenter;
    int newSounds = 0, completions = 0, forcedCloses = 0, unblocks = 0;
    std::vector<int> effects;
    std::vector<float> glides;
    std::vector<int> stageCalls;
};

// The cash quests follow every change of the cash, also while the quest is
// completing; the panel plays the completion once and then shows the quest
// that follows it, not the one after.
TEST_F(QuestPanelTest, AStartAt350OnCollect300CompletesOnce) {
    Begin(Counted(QuestType::collect_coins_300x, 300, 0));
    SetCash(350.0);
    Frame();
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.name, "Collect 300 Cash");
    EXPECT_EQ(panel.text, "350/300");
    EXPECT_TRUE(presenter->IsCompleting());
    for (int i = 0; i < 90; ++i) {
        SetCash(360.0 + i);
        Frame();
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Type(), QuestType::hire_lift_manager_1x);
    EXPECT_EQ(panel.name, "Hire Elevator Manager");
    EXPECT_EQ(panel.text, "0/1");
    EXPECT_EQ(panel.hides, 1);
    EXPECT_EQ(forcedCloses, 0);
    EXPECT_TRUE(glides.empty());
}

// The completion waits half a second, hides the panel, waits for the hide
// animation, then shows the next quest. The completed quest stays on the
// panel meanwhile, though the game has moved on.
TEST_F(QuestPanelTest, ACountedCompletionRunsItsSteps) {
    Begin(Counted(QuestType::hire_line_manager_1x, 1, 0));
    Frames(3);
    EXPECT_EQ(panel.text, "0/1");
    EXPECT_EQ(completions, 0);
    State().lineManagerHired = 1;
    Frame();
    EXPECT_EQ(panel.text, "1/1");
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Type(), QuestType::collect_coins_2000x);
    Frames(28);
    EXPECT_EQ(panel.hides, 0);
    Frames(3);
    EXPECT_EQ(panel.hides, 1);
    EXPECT_EQ(Shown(), QuestType::hire_line_manager_1x);
    EXPECT_EQ(panel.name, "Hire Conveyer Manager");
    EXPECT_EQ(panel.text, "1/1");
    Frames(25);
    EXPECT_EQ(Shown(), QuestType::collect_coins_2000x);
    EXPECT_EQ(panel.name, "Collect 2000 Cash");
    EXPECT_EQ(panel.shows, 2);
    EXPECT_GE(newSounds, 2);
}

// Two completions close together are both played, one after the other.
TEST_F(QuestPanelTest, ASecondCompletionWaitsForTheFirst) {
    Begin(Counted(QuestType::deliver_rolls_to_shop_1x, 1, 0));
    State().firstElevatorDelivered = 1;
    Frames(2);
    ASSERT_TRUE(presenter->IsCompleting());
    State().firstCuriersRollDelivered = 1;
    Frames(120);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(panel.hides, 2);
    EXPECT_EQ(Type(), QuestType::upgrade_line_1x);
    EXPECT_EQ(panel.name, "Upgrade Conveyer");
}

// A rocket stage completes with the camera on the rocket: the next stage is
// hidden at once, and 2 s later the burst plays at the finished stage, the
// next quest shows and the camera is free again.
TEST_F(QuestPanelTest, ARocketStageCompletesWithTheCameraOnTheRocket) {
    Begin(nullptr);  // tutorial finished: the old user gets the first stage
    Frame();
    ASSERT_EQ(Type(), QuestType::build_rocket_stage_1);
    EXPECT_EQ(panel.name, "Build Rocket Stage #1");
    EXPECT_EQ(panel.text, "0.00%");
    const LargeNumber first = game->Settings().rocketStagesMilestones.at(0);
    State().IncrementMoney(first * 0.1);
    Frame();
    EXPECT_EQ(panel.text, "50.12%");
    State().IncrementMoney(first * 0.9);
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(panel.text, "100.00%");
    EXPECT_EQ(forcedCloses, 1);
    ASSERT_EQ(glides.size(), 1u);
    EXPECT_FLOAT_EQ(glides[0], 10.0f);
    ASSERT_EQ(stageCalls.size(), 1u);
    EXPECT_EQ(stageCalls[0], -1 - 100);
    Frames(115);
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(unblocks, 0);
    Frames(10);
    EXPECT_EQ(effects, std::vector<int>{0});
    EXPECT_EQ(unblocks, 1);
    EXPECT_EQ(Type(), QuestType::build_rocket_stage_2);
    EXPECT_EQ(panel.name, "Build Rocket Stage #2");
    EXPECT_EQ(completions, 1);
}

// Past the last milestone the chain ends: the panel plays the last
// completion and hides for good.
TEST_F(QuestPanelTest, TheChainEndsCleanly) {
    auto last = std::make_unique<QuestState>();
    last->questType = QuestType::build_rocket_stage_4;
    last->isLnTarget = true;
    Start();
    const LargeNumber lastMilestone = game->Settings().rocketStagesMilestones.back();
    last->lnTargetAmount = game->Settings().rocketStagesMilestones.at(3);
    game.reset();
    Begin(std::move(last));
    Frame();
    State().IncrementMoney(lastMilestone * 2.0);  // past stage 5 as well
    Frames(150);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Type(), QuestType::undefined);
    EXPECT_FALSE(panel.shown);
    EXPECT_EQ(panel.shows, 1);
    State().IncrementMoney(lastMilestone * 2.0);
    Frames(150);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(panel.shown);
}

// Without a quest the panel stays hidden; the first quest the tutorial
// gives shows it.
TEST_F(QuestPanelTest, TheFirstQuestShowsThePanel) {
    GameSessionOptions options = Options();
    options.tutorialFinished = false;
    Start(options);
    presenter = std::make_unique<QuestPanelPresenter>(game->Quests(), panel, QuestPanelHooks{});
    State().questState.reset();
    Frames(3);
    EXPECT_FALSE(panel.shown);
    ASSERT_TRUE(game->Quests().StartFirstQuest());
    Frame();
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.name, "Produce 3 Minions");
    for (int rolls = 1; rolls <= 3; ++rolls) {
        State().firstLineRollCounter = rolls;
        Frame();
        EXPECT_EQ(panel.text, std::to_string(rolls) + "/3");
    }
    Frames(60);
    EXPECT_EQ(panel.name, "Deliver Minions to the Warehouse");
}

}  // namespace
}  // namespace rf
