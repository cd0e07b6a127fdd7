#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/SpecialRolls.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"

namespace rf::test {
namespace {

// The whole game on the shipped settings: once line 0 has a manager, a roll
// is offered there after the controller's interval, and its tap acts on the
// real line.
TEST(SpecialRollGameSessionTest, AManagedLineGetsARollAndItsTapActsOnTheLine) {
    GlobalConstant::ResetForTests();
    TempFolder folder;
    GameSessionOptions options;
    options.dataDir = folder.Path();
    options.seed = 7;
    GameSession game(options);
    game.State().IncrementMoney(LargeNumber(1.0, 3));
    MinerGenerator& line = *game.Lines().FindGenerator(0);
    if (!line.IsOwned().Value()) {
        ASSERT_EQ(game.Shop().UnlockLine(line), PurchaseResult::Bought);
    }
    ASSERT_EQ(game.Shop().HireLineManager(line), PurchaseResult::Bought);

    SpecialRolls& rolls = game.Controller().GetSpecialRolls();
    game.RunFor(rolls.SpawnInterval() + 0.5);
    const SpecialRoll* roll = rolls.CurrentOffer();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->catwalkId, 0);
    EXPECT_FLOAT_EQ(roll->catwalkPosition.y, MinerSystem::GetCatwalkYPos(0));

    const SpecialRollType type = roll->type;
    const double lastingBefore = game.Lines().LastingIncomeFactor();
    const LargeNumber profit = line.GetProfitPerPeriod().Value();
    const double period = line.GetCurrentPeriod().Value();
    const LargeNumber cash = game.State().Money();
    const SpecialRollUse use = rolls.UseSpecialRoll();
    const LargeNumber cashAfterUse = game.State().Money();
    game.Frame();
    // Play may earn achievements meanwhile (taking the unit is one), whose
    // rewards the line's profit carries from then on.
    const auto profitIs = [&](double times) {
        const double lasting = game.Lines().LastingIncomeFactor() / lastingBefore;
        EXPECT_NEAR(line.GetProfitPerPeriod().Value().TryParseToDouble(), profit.TryParseToDouble() * times * lasting,
                    1e-9 * profit.TryParseToDouble() * times);
    };
    ASSERT_EQ(use.type, type);
    switch (type) {
        case SpecialRollType::golden:
            EXPECT_EQ(cashAfterUse, cash + profit * 10.0);
            break;
        case SpecialRollType::green:
            profitIs(2.0);
            break;
        case SpecialRollType::blue:
            EXPECT_DOUBLE_EQ(line.GetCurrentPeriod().Value(), period * 0.5);
            break;
        case SpecialRollType::empty:
            FAIL() << "an offer has a kind";
    }
    game.RunFor(11.0);
    EXPECT_EQ(rolls.CurrentEffect(), nullptr);
    profitIs(1.0);
    EXPECT_DOUBLE_EQ(line.GetCurrentPeriod().Value(), period);
    GlobalConstant::ResetForTests();
}

}  // namespace
}  // namespace rf::test
