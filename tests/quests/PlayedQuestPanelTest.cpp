#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <memory>

#include "control/GameSession.h"
#include "engine/MallocCounter.h"
#include "engine/scene/Text.h"
#include "platform/PlayedGame.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "world/camera/DragCamera.h"

namespace rf {
namespace {

using test::CountingRenderer;

// The whole game as the window runs it. Its tutorial counts as finished, so
// the chain is at the rocket.
class PlayedQuestPanel : public ::testing::Test {
protected:
    Node* Panel() { return game.Main().GetScene().Find("Canvas/QuestPanel"); }
    std::string Shown(const char* child) {
        Node* n = Panel()->Find(child);
        return n != nullptr ? n->GetComponent<Text>()->DisplayText() : std::string{};
    }
    GameState& State() { return game.root.Simulation().State(); }
    // Seconds of game frames, drawn.
    void Play(double seconds) { game.Run(static_cast<uint64_t>(seconds * 60.0)); }

    test::PlayedGame game;
};

TEST_F(PlayedQuestPanel, ShowsTheFirstQuestAndCompletesItAtItsTarget) {
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->ActiveInHierarchy());
    EXPECT_EQ(Shown("Name"), "Build Rocket Stage #1");
    EXPECT_EQ(Shown("Amount"), "0.00%");
    // The card's wooden face, on screen under the cash.
    const Color face = game.backend.PixelAt(306, 135);
    EXPECT_NEAR(face.r, 141, 12);
    EXPECT_NEAR(face.g, 85, 12);
    EXPECT_NEAR(face.b, 52, 12);

    const LargeNumber first = game.root.Simulation().Settings().rocketStagesMilestones.at(0);
    State().IncrementMoney(first * 0.1);
    Play(0.1);
    EXPECT_EQ(Shown("Amount"), "50.12%");
    State().IncrementMoney(first);
    Play(0.2);
    EXPECT_TRUE(game.Main().Drag().IsFingerInputBlocked());
    Play(2.5);
    EXPECT_EQ(Shown("Name"), "Build Rocket Stage #2");
    EXPECT_FALSE(game.Main().Drag().IsFingerInputBlocked());
    EXPECT_EQ(State().questState->questType, QuestType::build_rocket_stage_2);
    EXPECT_GE(game.TimesPlayed(Audio::quest_completed), 1);
}

TEST_F(PlayedQuestPanel, ACashQuestCountsTheCashAndMovesOn) {
    auto quest = std::make_unique<QuestState>();
    quest->questType = QuestType::collect_coins_300x;
    quest->targetAmount = 300;
    State().questState = std::move(quest);
    Play(0.1);
    EXPECT_EQ(Shown("Name"), "Collect 300 Cash");
    State().playerMoney.SetValue(LargeNumber(120.0));
    Play(0.1);
    EXPECT_EQ(Shown("Amount"), "120/300");
    const long completed = game.TimesPlayed(Audio::quest_completed);
    const long started = game.TimesPlayed(Audio::quest_new);
    State().playerMoney.SetValue(LargeNumber(300.0));
    Play(2.0);
    EXPECT_EQ(Shown("Name"), "Hire Elevator Manager");
    EXPECT_EQ(Shown("Amount"), "0/1");
    // Their own sounds, not the popups'.
    EXPECT_EQ(game.TimesPlayed(Audio::quest_completed), completed + 1);
    EXPECT_EQ(game.TimesPlayed(Audio::quest_new), started + 1);
}

// Once warm, frames with the panel's progress changing every frame, the
// silhouettes coming and going and the alligators waking take nothing from
// the heap.
TEST_F(PlayedQuestPanel, AWarmFrameAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    CountingRenderer counting;
    GameInput none;
    const LargeNumber step = game.root.Simulation().Settings().rocketStagesMilestones.at(0) * 0.0005;
    LargeNumber progress;
    const auto frame = [&] {
        // The rocket's progress alone, so the count is the panel's and not
        // the wallet's.
        progress = LargeNumber::AddNonAlloc(progress, progress, step);
        State().buildRocketProgress.SetValue(progress);
        game.root.Frame(test::PlayedGame::kFrame, none, 450, 975);
        game.root.Draw(counting);
    };
    for (int i = 0; i < 900; ++i) frame();
    const long allocations = test::MallocsDuring([&] {
        for (int i = 0; i < 300; ++i) frame();
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(State().questState->questType, QuestType::build_rocket_stage_1);
}

}  // namespace
}  // namespace rf
