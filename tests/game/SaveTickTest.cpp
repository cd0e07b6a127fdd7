#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "control/SpecialRolls.h"
#include "engine/MallocCounter.h"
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

// A late factory on managers: 30 lines, the lift and the warehouse running
// by themselves, a booster counting down, income saved on every 3-second
// tick. Once warm, the frame whose tick saves takes fewer than
// kSaveFrameMallocs allocations (it copies the numbers; the saving worker writes and enciphers
// the document, and the side files' texts once a minute), and so does a
// frame that hands over a finished write and starts the next one queued.
// Every other frame takes nothing, but for those in which the simulation
// makes a new special-roll record. The worker is given the time a real frame
// rate gives it, so no save is superseded and each one is written.
TEST_F(SaveTickTest, TheFrameThatSavesAManagedFactoryAllocatesLittle) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    Start();
    State().playerMoney.SetValue(LargeNumber(1.0, 40));
    for (const auto& line : game->Lines().GetGenerators()) {
        if (!line->IsOwned().Value()) {
            ASSERT_EQ(game->Shop().UnlockLine(*line), PurchaseResult::Bought);
        }
        ASSERT_EQ(game->Shop().BuyWorkers(*line, BuyAmount::Fifty), PurchaseResult::Bought);
        ASSERT_EQ(game->Shop().HireLineManager(*line), PurchaseResult::Bought);
        game->Frame();
    }
    ASSERT_EQ(game->Shop().HireLiftManager(), PurchaseResult::Bought);
    ASSERT_EQ(game->Shop().HireWarehouseManager(), PurchaseResult::Bought);
    game->Controller().AddBoosterToState(2.0f, 7200, false);
    ASSERT_GE(State().catwalkStates->size(), 30u);
    LocalStorageHelper& storage = game->Saves().Controller().Storage();
    const SpecialRolls& rolls = game->Controller().GetSpecialRolls();
    const auto frame = [&] {
        game->Frame();
        storage.WaitForRunning();
    };
    for (int i = 0; i < 10 * 60; ++i) frame();

    // Seventy seconds: over twenty saves, and the side files' minute.
    int saves = 0;
    long worstSave = 0;
    long quiet = 0;
    std::string where;
    const int writesBefore = storage.SucceededWriteCount();
    for (int f = 0; f < 70 * 60; ++f) {
        const int32_t savedAt = State().file_updated_time;
        const int written = storage.SucceededWriteCount();
        const void* offer = rolls.CurrentOffer();
        const void* effect = rolls.CurrentEffect();
        const long n = test::MallocsDuring(frame);
        const bool saved = State().file_updated_time != savedAt;
        if (saved || storage.SucceededWriteCount() != written) {
            saves += saved ? 1 : 0;
            worstSave = std::max(worstSave, saved ? n : 0);
            EXPECT_LT(n, test::kSaveFrameMallocs) << (saved ? "the save of frame " : "the hand-over of frame ") << f;
            continue;
        }
        const bool madeRecord = (rolls.CurrentOffer() != nullptr && rolls.CurrentOffer() != offer) ||
                                (rolls.CurrentEffect() != nullptr && rolls.CurrentEffect() != effect);
        if (madeRecord) continue;
        quiet += n;
        if (n != 0) where += " frame " + std::to_string(f) + ": " + std::to_string(n);
    }
    EXPECT_EQ(quiet, 0) << where;
    EXPECT_GE(saves, 20);
    EXPECT_GT(worstSave, 0) << "the saves were counted";
    game->FlushFiles();
    EXPECT_GE(storage.SucceededWriteCount() - writesBefore, saves) << "every save was written";
    // The file holds the game of the last save.
    std::ifstream in(game->SavePath(), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    text.pop_back();
    const DecodedSave decoded = LocalSaveController::Decode(text, kGamePassPhrase, State().file_updated_time);
    ASSERT_EQ(decoded.status, DecodedSave::Status::Ok) << decoded.error;
    EXPECT_EQ(decoded.state->file_updated_time, State().file_updated_time);
    EXPECT_EQ(decoded.state->catwalkStates->size(), State().catwalkStates->size());
}

}  // namespace
}  // namespace rf::testing
