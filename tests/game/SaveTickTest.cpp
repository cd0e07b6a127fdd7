#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace rf::testing {
namespace {

class SaveTickTest : public GameFixture {};

TEST_F(SaveTickTest, ARequestedSaveIsInTheFileAfterTheNextTickAndNotBefore) {
    Start();
    // Past the first tick, which writes what start-up asked for.
    game->RunFor(3.5);
    game->FlushFiles();
    auto before = ReadSave();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->porterState->porterLevel, 1);

    // The lift's level-up asks for a save (cash 20, price 20).
    ASSERT_EQ(game->Shop().UpgradeLift(), PurchaseResult::Bought);
    ASSERT_EQ(State().porterState->porterLevel, 2);

    // Until the tick at 6 s the file keeps the old level...
    game->RunFor(6.0 - game->GameTime() - 0.1);
    game->FlushFiles();
    EXPECT_EQ(ReadSave()->porterState->porterLevel, 1);

    // ...and after it holds the new one.
    game->RunFor(0.2);
    game->FlushFiles();
    auto after = ReadSave();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->porterState->porterLevel, 2);
    EXPECT_EQ(after->playerMoney.Value(), State().Money());
}

TEST_F(SaveTickTest, NothingIsWrittenWhileNothingAsks) {
    // No line is bought and nobody taps: after the start-up save nothing
    // changes, so the ticks write nothing.
    Start();
    game->RunFor(3.5);
    game->FlushFiles();
    const int writes = game->Saves().Controller().Storage().SucceededWriteCount();
    game->RunFor(30.0);
    game->FlushFiles();
    EXPECT_EQ(game->Saves().Controller().Storage().SucceededWriteCount(), writes);
}

TEST_F(SaveTickTest, TheGameSavedAtTheEndLoadsBackTheSame) {
    StartWithFirstLine();
    ASSERT_TRUE(game->TapLine(0));
    game->RunFor(4.0);
    const LargeNumber stock = LineState(0).Money();
    const LargeNumber cash = Cash();
    ASSERT_TRUE(game->SaveAndWait());
    game.reset();

    GameSessionOptions again = Options();
    again.startUnixTime = kGameStart + 4;
    Start(again);
    EXPECT_TRUE(LineState(0).is_active);
    EXPECT_EQ(LineState(0).Money(), stock);
    EXPECT_EQ(Cash(), cash);
}

}  // namespace
}  // namespace rf::testing
