/*
 * Checks the transport's views in two ways. The first tests call the static rules that place the
 * carriers and fill the cart and gauge, with no game behind them. The rest use TransportFixture:
 * they change the game's state or tap a view, run frames, and compare what the view shows with
 * what the simulation holds. Things that appear only for part of a trip are caught by flags set
 * inside the condition given to RunUntil, which is asked once per frame, and are judged after it
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TransportFixture.h"
#include "common/TestNames.h"
#include "common/TimeUntilText.h"
#include "control/Purchases.h"
#include "control/extras/CashRate.h"
#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "numbers/Utils.h"
#include "screens/ColorManager.h"
#include "state/AnalyticsManager.h"
#include "state/DeliveryState.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"

namespace rf {
namespace {

// Leaves alpha out, so a text that is fading still matches its palette colour.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// ---- The rules the views place and fill by -----------------------------------

struct PathCase {
    // Floors below the top of the shaft and the height expected there; y is read only when
    // `placed` is true.
    float floors;
    bool placed;
    float y;
};

class LiftPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(LiftPath, PlacesTheCabinOnTheShaftOrLeavesIt) {
    const PathCase c = GetParam();
    const auto at = PorterPresenter::PathPosition(c.floors);
    // The assert has to come first: it ends the test on a mismatch, so `at` is never read while
    // empty.
    ASSERT_EQ(at.has_value(), c.placed);
    if (!c.placed) return;
    EXPECT_FLOAT_EQ(at->x, 4.428f);
    EXPECT_NEAR(at->y, c.y, 1e-4f);
}

// The cabin drops 4.885 per floor from −0.388, so 2.5 floors give −0.388 − 12.2125 = −12.6005.
// Fractions are valid, since the lift is also drawn between floors. 30.5 is still placed while 31
// and anything negative give no position at all, rather than one clamped to the end.
INSTANTIATE_TEST_SUITE_P(Floors, LiftPath,
                         ::testing::Values(PathCase{0.0f, true, -0.388f}, PathCase{2.5f, true, -12.6005f},
                                           PathCase{30.5f, true, -0.388f - 4.885f * 30.5f},
                                           PathCase{31.0f, false, 0.0f}, PathCase{40.0f, false, 0.0f},
                                           PathCase{-0.5f, false, 0.0f}),
                         [](const auto& p) { return testing::NumberName(p.param.floors) + "Floors"; });

// Shared by the cart and the gauge tests; `rows` is the number of cart rows in one and of gauge
// bars in the other.
struct FillCase {
    double money;
    double capacity;
    int rows;
};

class CartRows : public ::testing::TestWithParam<FillCase> {};

// The steps do not treat their edges alike: 25 of 100 already shows the second row, while 50 of
// 100 still shows two and only 50.5 brings the third. Changing a comparison in the rule moves one
// of these edges.
TEST_P(CartRows, ShowOneRowPerQuarterOfTheLoad) {
    const FillCase c = GetParam();
    EXPECT_EQ(PorterPresenter::CartRows(LargeNumber(c.money), LargeNumber(c.capacity)), c.rows);
}

// 25 of 100 is not below a quarter; a full or overfull cart shows all four.
INSTANTIATE_TEST_SUITE_P(Loads, CartRows,
                         ::testing::Values(FillCase{0, 100, 0}, FillCase{24.9, 100, 1}, FillCase{25, 100, 2},
                                           FillCase{30, 100, 2}, FillCase{50, 100, 2}, FillCase{50.5, 100, 3},
                                           FillCase{74, 100, 3}, FillCase{76, 100, 4}, FillCase{100, 100, 4},
                                           FillCase{2e6, 100, 4}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.money) + "Of" + testing::NumberName(p.param.capacity);
                         });

class StockGauge : public ::testing::TestWithParam<FillCase> {};

// For a capacity of 100, a stock of 25 gives 24.75, cut to 24, so the bar due at 25 stays off and
// one bar shows; 26 gives 25.74, cut to 25, and two show. An empty stock is a case of its own:
// both 0 and 1 come to n = 0, yet 0 shows no bar and 1 shows the first.
TEST_P(StockGauge, ShowsBarsByHundredthsOfTheLiftsCapacity) {
    const FillCase c = GetParam();
    EXPECT_EQ(DeliveryPresenter::GaugeBars(LargeNumber(c.money), LargeNumber(c.capacity)), c.rows);
}

// n = stock / capacity x 99, truncated; bar j shows from n = 25 j.
INSTANTIATE_TEST_SUITE_P(Stocks, StockGauge,
                         ::testing::Values(FillCase{0, 100, 0}, FillCase{1, 100, 1}, FillCase{25, 100, 1},
                                           FillCase{26, 100, 2}, FillCase{30, 100, 2}, FillCase{51, 100, 3},
                                           FillCase{80, 100, 4}, FillCase{500, 100, 4}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.money) + "Of" + testing::NumberName(p.param.capacity);
                         });

TEST(DeliveryManWalk, RunsFromTheRocketToTheWarehouseWithTheShiftCountedTwice) {
    const Vec3 start = DeliveryManPresenter::StartPoint(), end = DeliveryManPresenter::EndPoint();
    EXPECT_LT(start.x, end.x) << "the rocket stands left of the hatch";
    const Vec3 quarter = DeliveryManPresenter::WalkPosition(0.25f, {});
    EXPECT_FLOAT_EQ(quarter.x, start.x + (end.x - start.x) * 0.25f);
    // Progress outside 0 to 1 is held at the ends, so a carrier that overshoots does not walk past
    // the hatch or the rocket.
    EXPECT_FLOAT_EQ(DeliveryManPresenter::WalkPosition(1.5f, {}).x, end.x);
    EXPECT_FLOAT_EQ(DeliveryManPresenter::WalkPosition(-1.0f, {}).x, start.x);
    // A shift of −0.2 moves the end point by −0.4. The doubling is part of the rule, so a spacing
    // between men has to be given as half of what should be seen.
    EXPECT_NEAR(DeliveryManPresenter::WalkPosition(1.0f, {-0.2f, 0, 0}).x, end.x - 0.4f, 1e-5f);
}

TEST(DeliveryManPose, FollowsTheCarriersState) {
    // The flag tells the direction and decides between the two walking poses.
    EXPECT_EQ(DeliveryManPresenter::PoseFor(StateNames::Moving, true), "walkToHome");
    EXPECT_EQ(DeliveryManPresenter::PoseFor(StateNames::Moving, false), "walkToShop");
    EXPECT_EQ(DeliveryManPresenter::PoseFor(StateNames::Downloading, false), "idleHome");
    EXPECT_EQ(DeliveryManPresenter::PoseFor(StateNames::Uploading, false), "idleShop");
    EXPECT_EQ(DeliveryManPresenter::PoseFor(StateNames::Idle, false), "idleHome");
}

// ---- The lift over a running game ----------------------------------------------

using LiftView = test::TransportFixture;

// One tap: down with the down lamp, the bar while loading, up with the up
// lamp and the load in text and rows, then the stock in the warehouse.
TEST_F(LiftView, ATripShowsLampsBarLoadAndEndsInTheWarehouse) {
    FirstLineHolds(5.0);
    EXPECT_FALSE(lift->UpLampLit());
    EXPECT_FALSE(lift->DownLampLit());
    // The tap only sets the lift going; what follows shows up over the next frames.
    lift->HandleClick();
    EXPECT_EQ(effects.Count(Audio::character_tap), 1);

    // Each flag stays set once its moment has been seen, because no single frame shows the whole
    // trip.
    bool wentDown = false, barShown = false, cameUp = false, carried = false, barAfterLoad = false;
    const float startY = lift->Root().LocalPosition().y;
    float lowest = startY;
    ASSERT_TRUE(RunUntil(
        [&] {
            const StateNames s = Lift().GetStateName();
            // Lamp, state and direction must agree in the same frame, so a lamp that lags behind
            // the carrier does not count.
            wentDown = wentDown ||
                       (lift->DownLampLit() && !lift->UpLampLit() && s == StateNames::Moving && !Lift().IsGoHome());
            barShown = barShown || lift->ProgressBarShown();
            cameUp = cameUp || (lift->UpLampLit() && Lift().IsGoHome());
            // Looks only at frames after the lift has turned for home, where a bar shown while
            // moving would be left over from loading.
            if (cameUp && lift->ProgressBarShown() && s == StateNames::Moving) barAfterLoad = true;
            // The text and rows are compared only while the carrier really holds the 5; before
            // loading and after unloading they rightly show something else.
            if (Lift().State().Money() == LargeNumber(5.0)) {
                carried = carried || (lift->AmountText() == "5" && lift->RowsShown() >= 1);
            }
            lowest = std::min(lowest, lift->Root().LocalPosition().y);
            return game->State().DeliveryState->Money() == LargeNumber(5.0);
        },
        30.0));
    EXPECT_TRUE(wentDown);
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(cameUp);
    EXPECT_TRUE(carried);
    EXPECT_FALSE(barAfterLoad) << "the bar shows only while loading or unloading";
    EXPECT_NEAR(lowest, WorldLayout::CabinY(1.0f), 1e-3f) << "it went down to line 0's floor";
    EXPECT_FLOAT_EQ(lift->Root().LocalPosition().x, 4.428f);
    // The stock reaches the warehouse before the lift comes to rest, so the resting display can
    // only be checked after a further wait.
    ASSERT_TRUE(RunUntil([&] { return Lift().GetStateName() == StateNames::Idle; }, 5.0));
    Frame();
    EXPECT_EQ(lift->AmountText(), "0");
    EXPECT_EQ(lift->RowsShown(), 0);
    EXPECT_FALSE(lift->UpLampLit());
    EXPECT_FALSE(lift->DownLampLit());
    // Nobody has tapped the delivery man, so the whole load is still in stock.
    EXPECT_EQ(warehouse->StockText(), "5");
}

// While the carrier replays time away the view keeps still, then picks up.
TEST_F(LiftView, StandsStillWhileTheCarrierReplaysTimeAway) {
    // The state is written by hand and only the view is updated. A full Frame would step the
    // simulation too, which could change these values before they are checked.
    PorterState& state = Lift().State();
    const Vec3 before = lift->Root().LocalPosition();
    state.simulatedTime.SetValue(5.0f);
    state.progressDistance.SetValue(2.5f);
    state.porterMoney.SetValue(LargeNumber(7.0));
    lift->Update(0.0f, scene.Camera());
    EXPECT_FLOAT_EQ(lift->Root().LocalPosition().y, before.y);
    EXPECT_EQ(lift->AmountText(), "0");
    // Zero means the replay is over. The view then takes the current progress in one step, even
    // with a frame time of 0: 2.5 floors is −12.6005, the same figure as in the path cases above.
    state.simulatedTime.SetValue(0.0f);
    lift->Update(0.0f, scene.Camera());
    EXPECT_NEAR(lift->Root().LocalPosition().y, -12.6005f, 1e-4f);
    EXPECT_EQ(lift->AmountText(), "7");
}

TEST_F(LiftView, IsCulledWhenTheCameraLooksElsewhere) {
    // The camera shows 12 units above and below its centre, here −92 to −68, far under the lift
    // resting near −0.4.
    scene.Camera().SetPosition({0.0f, -80.0f});
    Frame();
    EXPECT_FALSE(lift->Root().ActiveSelf());
    scene.Camera().SetPosition({0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(lift->Root().ActiveSelf());
    EXPECT_TRUE(lift->Shaft().ActiveSelf());
    // The view is 24 units high, so the shaft may measure at most 27.1, far less than its full run
    // of more than 30 floors.
    EXPECT_LE(lift->Shaft().Size().y, 2.0f * 12.0f + 3.1f) << "only the visible part of the shaft is drawn";
}

// ---- The warehouse -------------------------------------------------------------

using WarehouseView = test::TransportFixture;

struct PriceCase {
    const char* name;
    // From 1.0 up it multiplies the larger of the two prices, below that the smaller.
    double cashOverPrice;  // cash = price x this
    bool topLevel;
    bool arrow;
    bool red;
    // No line yet: the carriers have nothing to carry and no arrow asks for
    // their levels.
    bool noLine = false;
};

class WarehousePrices : public test::TransportFixture, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(WarehousePrices, ColourThePriceAndSwitchTheArrowForBothCarriers) {
    const PriceCase c = GetParam();
    if (!c.noLine) {
        // Pays for the line only; the cash the case asks for is set further down and replaces what
        // is left.
        game->State().playerMoney.SetValue(LargeNumber(1e6));
        ASSERT_EQ(game->Shop().UnlockLine(*game->Lines().FindGenerator(0)), PurchaseResult::Bought);
    }
    if (c.topLevel) {
        // The last milestone's upper level is the end of the upgrades. It is written straight into
        // both carriers, before the prices are asked for, since the price depends on the level.
        const int top = game->Settings().porterSettings.porterMilestones.back().levelMax;
        Lift().State().porterLevel = top;
        Man().State().porterLevel = top;
    }
    const LargeNumber price = Lift().GetUpgradeCostPrice({});
    const LargeNumber shopPrice = Man().GetUpgradeCostPrice({});
    // Both prices are met (or missed) the same way: cash follows the larger
    // or the smaller of the two.
    const LargeNumber high = price > shopPrice ? price : shopPrice;
    const LargeNumber low = price > shopPrice ? shopPrice : price;
    // With prices of 10 and 20, a factor of 1.0 gives 20, enough for both, and 0.99 gives 9.9, too
    // little for either. One expected arrow and colour can then serve both plates.
    game->State().playerMoney.SetValue(c.cashOverPrice >= 1.0 ? high * c.cashOverPrice : low * c.cashOverPrice);
    Frame();
    EXPECT_EQ(warehouse->LiftArrowShown(), c.arrow);
    EXPECT_EQ(warehouse->ShopArrowShown(), c.arrow);
    EXPECT_EQ(game->WarehouseView().LiftArrowShown(), c.arrow) << "the arrow goes through the delivery system";
    const Color expected = c.red ? ColorManager::GetRedTextColor() : ColorManager::GetBlueTextColor();
    EXPECT_TRUE(SameColor(warehouse->LiftPriceColor(), expected));
    EXPECT_TRUE(SameColor(warehouse->ShopPriceColor(), expected));
    if (c.topLevel) {
        EXPECT_EQ(warehouse->LiftPriceText(), "MAX");
    } else {
        EXPECT_EQ(warehouse->LiftPriceText(), Utils::LNToString(price, -1));
        EXPECT_EQ(warehouse->LiftLevelText(), "Level " + std::to_string(Lift().State().porterLevel));
    }
}

// Cash equal to the price counts as enough. The arrow and the colour are separate rules: at the
// top level, and before any line is owned, the arrow stays off though the price is not red.
INSTANTIATE_TEST_SUITE_P(Cash, WarehousePrices,
                         ::testing::Values(PriceCase{"ExactlyThePrice", 1.0, false, true, false},
                                           PriceCase{"Plenty", 5.0, false, true, false},
                                           PriceCase{"JustShort", 0.99, false, false, true},
                                           PriceCase{"TopLevelRich", 1e6, true, false, false},
                                           PriceCase{"PlentyBeforeAnyLine", 5.0, false, false, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Under a price out of reach, each plate tells how long the cash takes to it
// at the rate it is really growing, in the popups' words: nothing while the
// cash stands still, the time while it grows, nothing once it is reached.
TEST_F(WarehouseView, PlatesTellTheTimeUntilAPriceOutOfReach) {
    GameState& state = game->State();
    SetCash(0.0);
    // At 60 frames a second this is over six seconds, long enough for the text to be worked out
    // several times, and it must stay empty each time.
    for (int i = 0; i < 400; ++i) Frame();
    EXPECT_EQ(warehouse->LiftTimeUntilText(), "") << "the cash stands still";
    EXPECT_EQ(warehouse->ShopTimeUntilText(), "");

    // 0.6 a second, for ten seconds.
    for (int i = 0; i < 600; ++i) {
        state.playerMoney.SetValue(state.Money() + LargeNumber(0.01));
        Frame();
    }
    const CashRate& rate = game->Extras().Rate();
    // The texts are copied before the checks, next to the price the shop quotes for the same
    // upgrade.
    const struct {
        const char* plate;
        std::string text;
        LargeNumber price;
    } plates[] = {{"lift", warehouse->LiftTimeUntilText(), game->Shop().QuoteLiftUpgrade().price},
                  {"warehouse", warehouse->ShopTimeUntilText(), game->Shop().QuoteWarehouseUpgrade().price}};
    for (const auto& p : plates) {
        SCOPED_TRACE(p.plate);
        // The time is only shown for a price that is still out of reach, so the comparison makes
        // sense only while the cash is below it.
        ASSERT_LT(state.Money(), p.price);
        const int64_t now = rate.SecondsUntil(p.price);
        ASSERT_GT(now, 0);
        // Worked out at most a second ago.
        EXPECT_NEAR(static_cast<double>(test::SecondsOfTimeUntil(p.text)), static_cast<double>(now),
                    2.0 + 0.05 * static_cast<double>(now))
            << p.text;
    }

    // A single frame must clear the text; it may not linger until the next time it is worked out.
    SetCash(1.0e6);
    Frame();
    EXPECT_EQ(warehouse->LiftTimeUntilText(), "") << "reached at once";
    EXPECT_EQ(warehouse->ShopTimeUntilText(), "");
}

TEST_F(WarehouseView, StockTextAndGaugeFollowTheWarehouseStock) {
    const LargeNumber capacity = Lift().Capacity().Value();
    // Taken as a share of the lift's real capacity, so the expected gauge holds whatever the
    // settings say: 0.3 × 99 = 29.7, cut to 29, which reaches the bar due at 25 but not the one at
    // 50.
    game->State().DeliveryState->IncrementMoney(capacity * 0.3);
    Frame();
    EXPECT_EQ(warehouse->StockText(), Utils::LNToString(capacity * 0.3, -1));
    EXPECT_EQ(warehouse->GaugeBarsShown(), 2);
    game->State().DeliveryState->ClearMoney();
    Frame();
    EXPECT_EQ(warehouse->StockText(), "0");
    EXPECT_EQ(warehouse->GaugeBarsShown(), 0);
}

TEST_F(WarehouseView, UpgradeButtonsOpenTheirPopups) {
    // Calls the tap target directly, without a hit test, so this checks what the button is wired
    // to and not where it lies.
    warehouse->ElevatorButton().GetComponent<WorldTapTarget>()->Tap();
    warehouse->ShopButton().GetComponent<WorldTapTarget>()->Tap();
    EXPECT_EQ(elevatorOpened, 1);
    EXPECT_EQ(shopOpened, 1);
}

// A spot's offer is the manager's price; hiring pays it once and turns the
// station automatic; a hired spot ignores taps.
TEST_F(WarehouseView, HiringAManagerFromItsSpotPaysOnceAndRunsTheStation) {
    // Pairs a spot with the price it must ask and a check that its own carrier has become
    // automatic, so that crossed wiring between the two stations shows up.
    struct Station {
        ManagerPresenter& spot;
        LargeNumber price;
        std::function<bool()> automatic;
    };
    const GameSettings& settings = game->Settings();
    Station stations[] = {
        {warehouse->ShopManager(), settings.shopManagerPrice, [this] { return Man().State().is_auto; }},
        {warehouse->LiftManager(), settings.warehouseManagerPrice, [this] { return Lift().State().is_auto; }},
    };
    for (Station& s : stations) {
        // Drops the previous station's offer, so the counts below speak for one station.
        offers.clear();
        // Twice the price leaves exactly one price after hiring. A second purchase could then
        // still be paid for, so an unchanged sum proves that it was refused and not merely too
        // dear.
        game->State().playerMoney.SetValue(s.price * 2.0);
        Frame();
        EXPECT_TRUE(s.spot.IsAvailableShown());
        s.spot.SimulateClick();
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0].Quote().price, s.price);
        offers[0].onButtonDown();
        EXPECT_TRUE(s.automatic());
        EXPECT_TRUE(s.spot.IsOwn());
        EXPECT_EQ(game->State().Money(), s.price);
        // A second press of a stale popup buys nothing more.
        offers[0].onButtonDown();
        EXPECT_EQ(game->State().Money(), s.price);
        // The spot is given a frame to take in that it is owned, then tapped again; the list still
        // holds just the first offer.
        Frame();
        s.spot.SimulateClick();
        EXPECT_EQ(offers.size(), 1u);
    }
}

// ---- The delivery men ----------------------------------------------------------

using DeliveryMen = test::TransportFixture;

TEST_F(DeliveryMen, ATripFromTheWarehouseToTheRocketUnloadsOnceAndShowsTheLoad) {
    ASSERT_EQ(men->Views().size(), 1u);
    DeliveryManPresenter& man = *men->Views()[0];
    EXPECT_NEAR(man.GetNode().LocalPosition().x, DeliveryManPresenter::EndPoint().x, 1e-4f)
        << "a fresh man waits at the hatch";
    // The load is put straight into the warehouse, so the trip needs neither a line nor the lift.
    game->State().DeliveryState->IncrementMoney(LargeNumber(4.0));
    // Nothing else earns here, so cash rising above this mark means the man has delivered.
    const LargeNumber cash = game->State().Money();
    man.HandleClick();
    EXPECT_EQ(effects.Count(Audio::character_tap), 1);
    bool carried = false, walkedHome = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Both flags are set before the cash is looked at, so the frame that ends the wait is
            // still observed.
            carried = carried || man.AmountText() == "4";
            walkedHome = walkedHome || man.CurrentPose() == "walkToHome";
            return game->State().Money() > cash;
        },
        30.0));
    EXPECT_TRUE(carried);
    EXPECT_TRUE(walkedHome);
    EXPECT_EQ(unloads, 1);
    // The man still has to walk back. Waiting until he is idle shows that the return does not
    // report a second unloading and that he ends where he started.
    ASSERT_TRUE(RunUntil([&] { return Man().GetStateName() == StateNames::Idle; }, 30.0));
    Frame();
    EXPECT_EQ(unloads, 1);
    EXPECT_NEAR(man.GetNode().LocalPosition().x, DeliveryManPresenter::EndPoint().x, 1e-4f);
}

// The second man walks beside the first and is drawn over him.
TEST_F(DeliveryMen, ASecondManGetsAViewFromThePoolShiftedAndLayeredAbove) {
    const auto& milestones = game->Settings().deliveryManSettings.incrementPorterMilestones;
    ASSERT_FALSE(milestones.empty());
    game->State().playerMoney.SetValue(LargeNumber(1.0, 30));
    // Upgrades are bought until the settings grant a second man, so the test does not depend on
    // the level at which that happens. The assert also ends the loop if a purchase fails, which
    // would otherwise repeat forever.
    while (game->Delivery().DeliveryManPorters().size() < 2) {
        ASSERT_EQ(game->Shop().UpgradeWarehouse(), PurchaseResult::Bought);
    }
    // The new carrier exists in the simulation already; the pool gives him a view on its next
    // update.
    Frame();
    ASSERT_EQ(men->Views().size(), 2u);
    EXPECT_EQ(men->PoolSize(), DeliveryManPool::kInitialSize) << "the pool had room for two";
    const DeliveryManPresenter& first = *men->Views()[0];
    const DeliveryManPresenter& second = *men->Views()[1];
    EXPECT_NEAR(second.GetNode().LocalPosition().x - first.GetNode().LocalPosition().x, 0.8f, 1e-3f);
    EXPECT_GE(second.GetNode().OrderInLayer(), first.GetNode().OrderInLayer() + 10);
}

// ---- One tap rule for the drawn carriers and the tool's taps --------------------

struct TapEvents final : IAnalyticsSink {
    TapEvents() { AnalyticsManager::Install(this); }
    ~TapEvents() override { AnalyticsManager::Install(nullptr); }
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>&) override {
        if (name == "elevator_clicked") ++lift;
        if (name == "deliveryman_clicked") ++men;
    }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    int lift = 0;
    int men = 0;
};

using CarrierTaps = test::TransportFixture;

// A tap on the drawn lift or delivery man is the delivery system's tap, the
// one the tool's taps make: it starts the carrier and counts once.
TEST_F(CarrierTaps, ADrawnCarrierTapsThroughTheDeliverySystemAsTheToolDoes) {
    TapEvents events;
    FirstLineHolds(5.0);
    lift->HandleClick();
    EXPECT_EQ(events.lift, 1);
    ASSERT_TRUE(RunUntil([&] { return Lift().GetStateName() != StateNames::Idle; }, 2.0))
        << "the drawn tap started the lift";
    // The lift is already at work here, yet the tap is accepted and counted: the event records the
    // tap, not the start of a trip.
    EXPECT_TRUE(game->TapLift());
    EXPECT_EQ(events.lift, 2);

    game->State().DeliveryState->IncrementMoney(LargeNumber(4.0));
    men->Views()[0]->HandleClick();
    EXPECT_EQ(events.men, 1);
    ASSERT_TRUE(RunUntil([&] { return Man().GetStateName() != StateNames::Idle; }, 2.0))
        << "the drawn tap started the delivery man";
    // The result is the number of men tapped, one here. He is busy as well, and the event still
    // goes out.
    EXPECT_EQ(game->TapDeliveryMen(), 1);
    EXPECT_EQ(events.men, 2);
}

}  // namespace
}  // namespace rf
