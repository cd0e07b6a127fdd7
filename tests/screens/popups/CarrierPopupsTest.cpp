/*
 * Runs the same tap-and-check tests against the lift's and the warehouse's upgrade popups in a
 * whole played game. A table row supplies the functions that open a popup, find its carriers,
 * quote its price and read its arrow and counter, so the parameterized tests name neither popup. A
 * test sets money and levels straight in the game state, opens the popup, taps at a control's
 * pixel, then compares the shown texts with the simulation. Two unparameterized tests at the end
 * cover the rows that differ: the lift's speed and loading, and the warehouse's number of delivery
 * men.
 */
#include <string>

#include "UpgradePopupFixture.h"
#include "control/Purchases.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "engine/scene/Button.h"
#include "numbers/Utils.h"
#include "state/GlobalConstant.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf {
namespace {

using Popup = MainScene::Popup;

constexpr const char* kButton = "ActionPanel/UpgradeButton";
constexpr const char* kPrice = "ActionPanel/UpgradeButton/Price";
constexpr const char* kLevel = "Header/Level";
constexpr const char* kMilestone = "Header/NextMilestone";

// The lift's and the warehouse's popups are twins; each row says how to
// reach one of them.
struct CarrierCase {
    const char* name;
    Popup popup;
    const char* title;
    void (*open)(MainScreenNavigationSystem&);
    // The carriers whose level the popup sells (the lift, or every delivery man).
    std::vector<Porter*> (*carriers)(GameSession&);
    // The quote is asked for anew after each purchase, because it prices the next level only.
    PurchaseQuote (*quote)(Purchases&);
    bool (*arrow)(GameSession&);
    // Upgrades bought through this popup; one purchase adds one, however many carriers it raises.
    int (*counter)(GameState&);
};

const CarrierCase kCases[] = {
    {"Lift", Popup::UpgradeLift, "Elevator upgrade", [](MainScreenNavigationSystem& o) { o.ShowUpgradeLift(); },
     [](GameSession& g) { return std::vector<Porter*>{g.Delivery().GetMainPorter()}; },
     [](Purchases& p) { return p.QuoteLiftUpgrade(); },
     [](GameSession& g) { return g.WarehouseView().LiftArrowShown(); },
     [](GameState& s) { return static_cast<int>(s.liftUpgradeCounter); }},
    {"Warehouse", Popup::UpgradeWarehouse, "Warehouse upgrade",
     [](MainScreenNavigationSystem& o) { o.ShowUpgradeWarehouse(); },
     [](GameSession& g) { return g.Delivery().DeliveryManPorters(); },
     [](Purchases& p) { return p.QuoteWarehouseUpgrade(); },
     [](GameSession& g) { return g.WarehouseView().ShopArrowShown(); },
     [](GameState& s) { return static_cast<int>(s.shopUpgradeCounter); }},
};

struct CarrierPopup : test::UpgradePopupFixture, ::testing::WithParamInterface<CarrierCase> {
    Popup P() const { return GetParam().popup; }
    // Reads the first carrier only, which stands for the whole crew because SetLevel gives all of
    // them the same level. The list must not be empty.
    int Level() { return GetParam().carriers(Sim()).front()->State().porterLevel; }
    PurchaseQuote Quote() { return GetParam().quote(Sim().Shop()); }
    // A failed ASSERT_TRUE returns from this helper alone; the calling test goes on with the
    // failure recorded.
    void Open() {
        GetParam().open(game.Main().Opener());
        Settle();
        ASSERT_TRUE(IsOnTop(P()));
    }
    // Writes the level without a purchase, so no money is spent. The attributes are derived from
    // the level and must be recalculated after it changes.
    void SetLevel(int level) {
        for (Porter* carrier : GetParam().carriers(Sim())) {
            carrier->State().porterLevel = level;
            carrier->RecalculateAttributes();
        }
    }
};

TEST_P(CarrierPopup, ALevelCostsExactlyThePriceShown) {
    const LargeNumber start(1e6);
    SetMoney(start);
    Open();
    Shot(GetParam().name);
    EXPECT_EQ(Shell(P()).Title().DisplayText(), GetParam().title);
    const int level = Level();
    const LargeNumber price = Quote().price;
    // Copied, not held by reference: the tap below rewrites the popup's text, and the old price is
    // compared once more afterwards.
    const std::string shown = TextOf(P(), kPrice);
    EXPECT_EQ(shown, Utils::LNToString(price, -1));
    EXPECT_EQ(TextOf(P(), kLevel), "Level " + std::to_string(level));

    // Sounds are compared as a difference, so anything played while the popup opened does not
    // count.
    const long upgraded = game.TimesPlayed(Audio::upgraded);
    Tap(P(), kButton);
    EXPECT_EQ(Level(), level + 1);
    EXPECT_EQ(State().Money(), start - price);
    EXPECT_EQ(Utils::LNToString(start - State().Money(), -1), shown);
    EXPECT_EQ(game.TimesPlayed(Audio::upgraded), upgraded + 1);
    // An absolute 1 works because each test gets a fresh game of its own.
    EXPECT_EQ(GetParam().counter(State()), 1);
    EXPECT_EQ(TextOf(P(), kLevel), "Level " + std::to_string(level + 1));
    EXPECT_EQ(TextOf(P(), kPrice), Utils::LNToString(Quote().price, -1));
}

TEST_P(CarrierPopup, TheButtonAndTheWorldArrowFollowTheCashOpenOrClosed) {
    // A line to carry from: before one, no arrow asks for a carrier's level.
    SetMoney(LargeNumber(1e6));
    // Unlocking spends some of the money, which does not matter: SetMoney below replaces the sum
    // instead of adding to it.
    ASSERT_EQ(Sim().Shop().UnlockLine(LineAt(0)), PurchaseResult::Bought);
    const LargeNumber price = Quote().price;
    // Closed: only the world's arrow shows it.
    SetMoney(price);
    // Money equal to the price is already enough. No frame runs in between, so the arrow has to
    // react to the money change itself.
    EXPECT_TRUE(GetParam().arrow(Sim()));
    SetMoney(price - LargeNumber(1.0));
    EXPECT_FALSE(GetParam().arrow(Sim()));

    Open();
    // The reference is kept while the cash changes, so the later check shows this same button
    // turning on with the popup still open.
    const Button& button = *At(P(), kButton).GetComponent<Button>();
    EXPECT_FALSE(button.Interactable());
    const int level = Level();
    Tap(P(), kButton);
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(State().Money(), price - LargeNumber(1.0));
    SetMoney(price);
    EXPECT_TRUE(button.Interactable());
    EXPECT_TRUE(GetParam().arrow(Sim()));
}

TEST_P(CarrierPopup, ABoostLevelPlaysTheMilestoneSoundAndMovesTheBar) {
    // The capacity table's first boost is at 10.
    SetLevel(9);
    // Set after the level and well above one upgrade's price, so the single tap from 9 to 10 goes
    // through.
    SetMoney(LargeNumber(1e9));
    Open();
    EXPECT_EQ(TextOf(P(), kMilestone), "Next boost at level 10");
    const long milestone = game.TimesPlayed(Audio::milestone_reached);
    Tap(P(), kButton);
    EXPECT_EQ(Level(), 10);
    EXPECT_EQ(game.TimesPlayed(Audio::milestone_reached), milestone + 1);
    EXPECT_EQ(TextOf(P(), kMilestone), "Next boost at level 40");
    // The bar measures progress from the last boost to the next, so on reaching 10 it starts empty
    // again on the way to 40.
    EXPECT_FLOAT_EQ(At(P(), "Header/BarTrack/Fill").Size().x, 0.0f);
}

TEST_P(CarrierPopup, AtTheTopLevelItShowsTheMaxStateWithoutBuyControls) {
    SetLevel(1500);
    SetMoney(LargeNumber(1.0, 20));
    Open();
    Shot((std::string(GetParam().name) + "_max").c_str());
    EXPECT_EQ(TextOf(P(), kLevel), "Level 1500 (MAX)");
    // The milestone line stays visible at the top and only changes its wording, unlike the buy
    // controls below.
    EXPECT_TRUE(At(P(), kMilestone).ActiveSelf());
    EXPECT_EQ(TextOf(P(), kMilestone), GlobalConstant::max_level_reached);
    EXPECT_FALSE(At(P(), "ActionPanel").ActiveSelf());
    EXPECT_TRUE(At(P(), "MaxRibbon").ActiveSelf());
    EXPECT_FALSE(At(P(), "Row0/Delta").ActiveSelf());
    // With the action panel hidden, the tap goes to the ribbon, and the level must stay at 1500.
    game.TapPixel(PixelOf(At(P(), "MaxRibbon")));
    game.Idle(2);
    EXPECT_EQ(Level(), 1500);
}

INSTANTIATE_TEST_SUITE_P(Popups, CarrierPopup, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

using LiftPopup = test::UpgradePopupFixture;

TEST_F(LiftPopup, SpeedAndLoadingShowTheirIncrease) {
    Porter& lift = *Sim().Delivery().GetMainPorter();
    game.Main().Opener().ShowUpgradeLift();
    Settle();
    const Popup p = Popup::UpgradeLift;
    const int level = lift.State().porterLevel;
    const float speed = lift.CalculateMovementSpeed(level);
    const float growth = lift.CalculateMovementSpeed(level + 1) - speed;
    // Makes sure there is a real increase to show, so the delta check below cannot pass on a zero.
    ASSERT_GT(growth, 0.0f);
    EXPECT_EQ(TextOf(p, "Row1/Value"), Utils::LNToString(LargeNumber(static_cast<double>(speed)), 2));
    EXPECT_EQ(TextOf(p, "Row1/Delta"), "+" + Utils::LNToString(LargeNumber(static_cast<double>(growth)), 2));
    EXPECT_EQ(TextOf(p, "Row0/Value"), Utils::LNToString(lift.Capacity().Value(), -1));
    // Loading is expected at a quarter of the capacity: a capacity of 100 would show 25.
    EXPECT_EQ(TextOf(p, "Row2/Value"), Utils::LNToString(lift.Capacity().Value() * 0.25, -1));
}

using WarehousePopup = test::UpgradePopupFixture;

TEST_F(WarehousePopup, TheNextHiringLevelShowsOneMoreDeliveryMan) {
    // The asset hires a man at level 10.
    const Popup p = Popup::UpgradeWarehouse;
    // A copy of the list, so its size stays the crew from before the purchase.
    const auto men = Sim().Delivery().DeliveryManPorters();
    // Every man is put at 9 before the popup opens, so its first texts already describe the step
    // to 10.
    for (Porter* man : men) {
        man->State().porterLevel = 9;
        man->RecalculateAttributes();
    }
    game.Main().Opener().ShowUpgradeWarehouse();
    Settle();
    EXPECT_EQ(TextOf(p, "Row0/Value"), std::to_string(men.size()));
    EXPECT_EQ(TextOf(p, "Row0/Delta"), "+1");
    SetMoney(LargeNumber(1e9));
    Tap(p, kButton);
    // Fetched again, since the list above does not grow with the hire.
    EXPECT_EQ(TextOf(p, "Row0/Value"), std::to_string(Sim().Delivery().DeliveryManPorters().size()));
    // Level 11 hires nobody, so the promise drops back to zero once level 10 is bought.
    EXPECT_EQ(TextOf(p, "Row0/Delta"), "+0");
}

}  // namespace
}  // namespace rf
