#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ManagerGame.h"
#include "control/Purchases.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/NavigationSystem.h"
#include "screens/popups/manager/ManagerOffers.h"
#include "state/CatwalkState.h"
#include "state/DeliveryState.h"

namespace rf {
namespace {

using test::ManagerGame;

struct HireCase {
    const char* name;
    std::function<ManagerInfo(ManagerGame&)> offer;
    // Stock put where the station takes it from.
    std::function<void(ManagerGame&)> stock;
    // The amount the station's work raises.
    std::function<LargeNumber(ManagerGame&)> output;
};

class HireThroughPopup : public ::testing::TestWithParam<HireCase> {};

// A hire tapped on the popup costs exactly the price it showed, and then the
// station works on its own: no tap on the line, lift or delivery men.
TEST_P(HireThroughPopup, CostsThePriceShownAndTheStationRunsAlone) {
    ManagerGame game;
    const HireCase& c = GetParam();
    // Line 0 comes bought in a played game; make sure of it.
    if (!game.Line(0).IsOwned().Value()) game.Line(0).Own();
    const LargeNumber cash(1.0e7);
    game.State().playerMoney.SetValue(cash);
    game.Main().Opener().ShowManagerPopup(c.offer(game));
    game.Settle();
    ManagerPopupPresenter& popup = game.Popup();
    ASSERT_EQ(game.root.Navigation().GetStackCount(), 1);
    const std::string shown = popup.PriceText().DisplayText();
    const LargeNumber price = popup.Info()->Quote().price;
    ASSERT_EQ(shown, Utils::LNToString(price, -1));

    game.TapPixel(game.ScreenCentre(popup.HireButton()));
    game.Settle();
    EXPECT_EQ(game.root.Navigation().GetStackCount(), 0);
    EXPECT_TRUE(game.State().Money() == cash - price)
        << Utils::LNToString(game.State().Money(), 2) << " left of " << Utils::LNToString(cash, 2);

    // A second tap on the same offer buys nothing more.
    const LargeNumber after = game.State().Money();
    game.Main().Opener().ShowManagerPopup(c.offer(game));
    game.Settle();
    game.TapPixel(game.ScreenCentre(popup.HireButton()));
    game.Settle();
    EXPECT_TRUE(game.State().Money() == after);

    c.stock(game);
    const LargeNumber before = c.output(game);
    game.Idle(60 * 30);
    EXPECT_TRUE(before < c.output(game)) << Utils::LNToString(before, 2) << " -> "
                                         << Utils::LNToString(c.output(game), 2);
}

CatwalkState& LineStock(ManagerGame& g) {
    return *(*g.State().catwalkStates)[0];
}

INSTANTIATE_TEST_SUITE_P(
    Managers, HireThroughPopup,
    ::testing::Values(HireCase{"Line", [](ManagerGame& g) { return ManagerOffers::ForLine(g.Sim().Shop(), g.Line(0)); },
                               [](ManagerGame&) {}, [](ManagerGame& g) { return LineStock(g).catwalkMoney.Value(); }},
                      HireCase{"Lift", [](ManagerGame& g) { return ManagerOffers::ForLift(g.Sim().Shop()); },
                               [](ManagerGame& g) { LineStock(g).catwalkMoney.SetValue(LargeNumber(500.0)); },
                               [](ManagerGame& g) { return g.State().DeliveryState->Money(); }},
                      HireCase{
                          "Warehouse", [](ManagerGame& g) { return ManagerOffers::ForShop(g.Sim().Shop()); },
                          [](ManagerGame& g) { g.State().DeliveryState->warehousMoney.SetValue(LargeNumber(500.0)); },
                          [](ManagerGame& g) { return g.State().Money(); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rf
