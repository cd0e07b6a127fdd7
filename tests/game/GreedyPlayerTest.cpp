#include <gtest/gtest.h>

#include <iostream>

#include "game/GameFixture.h"
#include "players/GreedyPlayer.h"

namespace rf::testing {
namespace {

class GreedyPlayerTest : public GameFixture {
protected:
    // Plays `seconds` of game time from a new game.
    GreedyPlayer& Play(double seconds) {
        Start();
        player = std::make_unique<GreedyPlayer>(*game);
        const auto frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            game->Frame();
            player->Act();
        }
        return *player;
    }

    std::unique_ptr<GreedyPlayer> player;
};

// The shipped balance: an hour of eager play reaches the second line and
// hires a manager.
TEST_F(GreedyPlayerTest, AnHourOnTheShippedSettingsBuysTheSecondLineAndAManager) {
    GreedyPlayer& p = Play(3600.0);
    const double secondLine = p.FirstTime(GreedyPlayer::Kind::UnlockLine, 1);
    const double firstManager = p.FirstManagerTime();
    std::cout << "second line at " << secondLine << " s, first manager at " << firstManager << " s\n";
    RecordProperty("second_line_seconds", std::to_string(secondLine));
    RecordProperty("first_manager_seconds", std::to_string(firstManager));

    EXPECT_TRUE(LineState(1).is_active);
    EXPECT_GE(secondLine, 0.0);
    EXPECT_GE(firstManager, 0.0);
    // What was bought is what the game holds.
    int workersBought = 0;
    for (const auto& b : p.History()) workersBought += b.kind == GreedyPlayer::Kind::Worker ? 1 : 0;
    int workers = 0;
    for (const auto& line : *State().catwalkStates)
        if (line->is_active) workers += line->levelCount - 1;
    EXPECT_EQ(workers, workersBought);
    EXPECT_FALSE(State().Money().coefficient < 0.0);
}

TEST_F(GreedyPlayerTest, TheFirstPurchaseIsTheFirstLineAndNoPurchaseGoesBelowZero) {
    GreedyPlayer& p = Play(120.0);
    ASSERT_FALSE(p.History().empty());
    EXPECT_EQ(p.History().front().kind, GreedyPlayer::Kind::UnlockLine);
    EXPECT_EQ(p.History().front().line, 0);
    EXPECT_GE(State().Money(), LargeNumber{});
    // It taps: without managers, two minutes of taps bring cash in.
    EXPECT_GT(p.History().size(), 5u);
}

}  // namespace
}  // namespace rf::testing
