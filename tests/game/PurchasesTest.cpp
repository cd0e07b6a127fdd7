/*
 * Exercises the shop's purchases in a running game: what each quote says, what a buy takes from
 * the cash, when it is refused and which side effects follow. A table of purchase kinds feeds two
 * shared tests, and the remaining tests pin single rules such as price growth, top levels and
 * counters. Each test starts a game first, because the shop is reached through it, then sets the
 * cash, buys, and compares the result code with the game state. Unlocking one line after another
 * needs a frame in between, since a line is for sale only once its view is up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameFixture.h"

namespace rf::testing {
namespace {

class PurchasesTest : public GameFixture {
protected:
    // Replaces the balance instead of adding to it, so a test can hold exactly a price or just
    // less than it.
    void SetCash(const LargeNumber& amount) { State().playerMoney.SetValue(amount); }
    Purchases& Shop() { return game->Shop(); }
};

// Declared early because the function types in PurchaseCase name this class, while the class
// itself needs PurchaseCase complete as its parameter type.
class PurchaseKindTest;

// One purchase of each kind, with the number it raises by one.
struct PurchaseCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    std::string name;
    // Runs straight after Start() on whatever cash that leaves, which must cover the first line
    // wherever Own(0) is used.
    std::function<void(PurchaseKindTest&)> prepare;
    // Called again after every change of cash, because affordability belongs to the moment of the
    // quote.
    std::function<PurchaseQuote(PurchaseKindTest&)> quote;
    std::function<PurchaseResult(PurchaseKindTest&)> buy;
    // Flags are mapped to 0 or 1, so that one check, before + 1, fits hired managers and owned
    // lines as well as levels and worker counts.
    std::function<int(PurchaseKindTest&)> observed;
};

// The table's lambdas are not members and cannot reach protected helpers, so this class forwards
// them under short public names.
class PurchaseKindTest : public PurchasesTest, public ::testing::WithParamInterface<PurchaseCase> {
public:
    // The fixture's helpers for the table's lambdas.
    MinerGenerator& L(int id) { return Line(id); }
    CatwalkState& LS(int id) { return LineState(id); }
    Porter& Lifter() { return Lift(); }
    Porter& Man() { return DeliveryMan(); }
    Purchases& P() { return Shop(); }
    // ASSERT_EQ needs a void function, and its failure returns from Own() only, not from the test
    // that called it.
    void Own(int id) { ASSERT_EQ(P().UnlockLine(L(id)), PurchaseResult::Bought); }
    void Cash(const LargeNumber& amount) { SetCash(amount); }
    void NextFrame() { game->Frame(); }
};

const PurchaseCase kCases[] = {
    {"Worker", [](PurchaseKindTest& t) { t.Own(0); }, [](PurchaseKindTest& t) { return t.P().QuoteWorker(t.L(0)); },
     [](PurchaseKindTest& t) { return t.P().BuyWorker(t.L(0)); },
     [](PurchaseKindTest& t) { return t.LS(0).levelCount; }},
    {"UnlockFirstLine", [](PurchaseKindTest&) {}, [](PurchaseKindTest& t) { return t.P().QuoteUnlockLine(t.L(0)); },
     [](PurchaseKindTest& t) { return t.P().UnlockLine(t.L(0)); },
     [](PurchaseKindTest& t) { return t.LS(0).is_active ? 1 : 0; }},
    {"UnlockSecondLine",
     [](PurchaseKindTest& t) {
         t.Own(0);
         t.NextFrame();  // the next line's view appears
     },
     [](PurchaseKindTest& t) { return t.P().QuoteUnlockLine(t.L(1)); },
     [](PurchaseKindTest& t) { return t.P().UnlockLine(t.L(1)); },
     [](PurchaseKindTest& t) { return t.LS(1).is_active ? 1 : 0; }},
    {"LineManager", [](PurchaseKindTest& t) { t.Own(0); },
     [](PurchaseKindTest& t) { return t.P().QuoteLineManager(t.L(0)); },
     [](PurchaseKindTest& t) { return t.P().HireLineManager(t.L(0)); },
     [](PurchaseKindTest& t) { return t.LS(0).is_auto ? 1 : 0; }},
    {"ShopManager", [](PurchaseKindTest&) {}, [](PurchaseKindTest& t) { return t.P().QuoteWarehouseManager(); },
     [](PurchaseKindTest& t) { return t.P().HireWarehouseManager(); },
     [](PurchaseKindTest& t) { return t.Man().State().is_auto ? 1 : 0; }},
    {"LiftManager", [](PurchaseKindTest&) {}, [](PurchaseKindTest& t) { return t.P().QuoteLiftManager(); },
     [](PurchaseKindTest& t) { return t.P().HireLiftManager(); },
     [](PurchaseKindTest& t) { return t.Lifter().State().is_auto ? 1 : 0; }},
    {"LiftLevel", [](PurchaseKindTest&) {}, [](PurchaseKindTest& t) { return t.P().QuoteLiftUpgrade(); },
     [](PurchaseKindTest& t) { return t.P().UpgradeLift(); },
     [](PurchaseKindTest& t) { return t.Lifter().State().porterLevel; }},
    {"WarehouseLevel", [](PurchaseKindTest&) {}, [](PurchaseKindTest& t) { return t.P().QuoteWarehouseUpgrade(); },
     [](PurchaseKindTest& t) { return t.P().UpgradeWarehouse(); },
     [](PurchaseKindTest& t) { return t.Man().State().porterLevel; }},
};

TEST_P(PurchaseKindTest, ShortOfThePriceNothingChangesAndAtThePriceItIsBought) {
    const PurchaseCase& c = GetParam();
    Start();
    c.prepare(*this);
    // Quoted after prepare, since owning a line or showing the next one decides what is on offer.
    const LargeNumber price = c.quote(*this).price;
    ASSERT_TRUE(c.quote(*this).available);
    ASSERT_GT(price, LargeNumber{});
    // Taken as a starting point because the kinds do not all begin at zero: a new lift is at level
    // 1, an unhired manager reads 0.
    const int before = c.observed(*this);

    // A thousandth short, for example 999 for a price of 1000. The refused buy must leave both the
    // cash and the observed number as they were.
    const LargeNumber short_ = price * 0.999;
    Cash(short_);
    EXPECT_FALSE(c.quote(*this).affordable);
    EXPECT_EQ(c.buy(*this), PurchaseResult::NotAffordable);
    EXPECT_EQ(State().Money(), short_);
    EXPECT_EQ(c.observed(*this), before);

    Cash(price);
    EXPECT_TRUE(c.quote(*this).affordable) << "the price equal to the cash is affordable";
    EXPECT_EQ(c.buy(*this), PurchaseResult::Bought);
    EXPECT_TRUE(State().Money().IsZero());
    EXPECT_EQ(c.observed(*this), before + 1);
}

TEST_P(PurchaseKindTest, EveryPurchaseAsksForASave) {
    const PurchaseCase& c = GetParam();
    Start();
    c.prepare(*this);
    game->RunFor(3.1);  // the start-up request has been served
    // If the flag were still up from the start, the last check would pass without the purchase
    // having done anything.
    ASSERT_FALSE(game->Controller().NeedSave());
    // The price is read after the run, so the cash matches the quote in force at the moment of
    // buying.
    Cash(c.quote(*this).price);
    ASSERT_EQ(c.buy(*this), PurchaseResult::Bought);
    EXPECT_TRUE(game->Controller().NeedSave());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PurchaseKindTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

TEST_F(PurchasesTest, AWorkerCostsExactlyTheQuotedPriceAndAddsOne) {
    StartWithFirstLine();
    // The second argument counts powers of a thousand: 1.0 x 1000^3.
    SetCash(LargeNumber(1.0, 3));  // a billion
    // rigBaseCost 10, rigCostMultiplier 1.17: worker n costs 10 x 1.17^n.
    double expected = 10.0 * 1.17;
    // count is the number of workers before the buy, and an unlocked line already has one. The
    // quotes therefore run 11.7, 13.689 and so on up to 10 x 1.17^5, about 21.92.
    for (int count = 1; count <= 5; ++count) {
        const PurchaseQuote quote = Shop().QuoteWorker(Line(0));
        EXPECT_NEAR(quote.price.TryParseToDouble(), expected, expected * 1e-9) << "count " << count;
        const LargeNumber cash = Cash();
        ASSERT_EQ(Shop().BuyWorker(Line(0)), PurchaseResult::Bought);
        EXPECT_EQ(Cash(), cash - quote.price);
        EXPECT_EQ(Line(0).GetMinerCount().Value(), count + 1);
        // The generator and the state each report the worker count, and the two must stay in step.
        EXPECT_EQ(LineState(0).levelCount, count + 1);
        expected *= 1.17;
    }
    // Five buys give exactly 5, so getting the first line in the set-up does not count as an
    // upgrade.
    EXPECT_EQ(State().lineUpgradeCounter, 5);
}

TEST_F(PurchasesTest, PurchasesThatDoNotExistChangeNothing) {
    StartWithFirstLine();
    // Far more than any price here, so a refusal can only come from availability, not from the
    // cash.
    SetCash(LargeNumber(1.0, 10));
    const LargeNumber cash = Cash();

    EXPECT_EQ(Shop().BuyWorker(Line(1)), PurchaseResult::NotAvailable) << "a locked line";
    EXPECT_EQ(Shop().UnlockLine(Line(0)), PurchaseResult::NotAvailable) << "already bought";
    EXPECT_EQ(Shop().UnlockLine(Line(2)), PurchaseResult::NotAvailable) << "line 1 is still locked";
    EXPECT_EQ(Shop().HireLineManager(Line(1)), PurchaseResult::NotAvailable) << "a locked line";
    EXPECT_EQ(Cash(), cash);
    EXPECT_FALSE(LineState(1).is_active);
    EXPECT_FALSE(LineState(2).is_active);

    // A manager is hired once.
    ASSERT_EQ(Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    ASSERT_EQ(Shop().HireWarehouseManager(), PurchaseResult::Bought);
    ASSERT_EQ(Shop().HireLiftManager(), PurchaseResult::Bought);
    // A new snapshot, because the three hires above were paid for. The repeated hires must cost
    // nothing.
    const LargeNumber afterHires = Cash();
    EXPECT_EQ(Shop().HireLineManager(Line(0)), PurchaseResult::NotAvailable);
    EXPECT_EQ(Shop().HireWarehouseManager(), PurchaseResult::NotAvailable);
    EXPECT_EQ(Shop().HireLiftManager(), PurchaseResult::NotAvailable);
    EXPECT_EQ(Cash(), afterHires);
}

TEST_F(PurchasesTest, ALineIsForSaleOnlyWhileItsUnlockSignIsShown) {
    // Before the tutorial's end only line 0 has a view.
    GameSessionOptions o = Options();
    o.tutorialFinished = false;
    Start(o);
    SetCash(LargeNumber(1.0, 10));
    ASSERT_EQ(Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    // A full second, where a single frame is enough once the tutorial is finished, so the missing
    // sign is not just a matter of waiting.
    game->RunFor(1.0);
    EXPECT_FALSE(Shop().QuoteUnlockLine(Line(1)).available);
    EXPECT_EQ(Shop().UnlockLine(Line(1)), PurchaseResult::NotAvailable);
    EXPECT_FALSE(LineState(1).is_active);
}

TEST_F(PurchasesTest, TheTopLevelsSellNoMore) {
    StartWithFirstLine();
    SetCash(LargeNumber(1.0, 200));
    // The levels are written straight into the state, which avoids buying 1499 of them. The shop
    // must judge by the state's level at the time of the call.
    Lift().State().porterLevel = 1500;
    DeliveryMan().State().porterLevel = 1500;
    EXPECT_EQ(Shop().UpgradeLift(), PurchaseResult::NotAvailable);
    EXPECT_EQ(Shop().UpgradeWarehouse(), PurchaseResult::NotAvailable);

    // The last line milestone is at 800 workers.
    Line(0).IncrementMinerCount(799);
    // The line starts with one worker, so 1 + 799 lands exactly on the last milestone.
    ASSERT_EQ(Line(0).GetMinerCount().Value(), 800);
    EXPECT_FALSE(Shop().QuoteWorker(Line(0)).available);
    EXPECT_EQ(Shop().BuyWorker(Line(0)), PurchaseResult::NotAvailable);
    EXPECT_EQ(LineState(0).levelCount, 800);
}

TEST_F(PurchasesTest, TheManagerPrices) {
    StartWithFirstLine();
    SetCash(LargeNumber(1.0, 10));
    ASSERT_EQ(Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    game->Frame();
    // The first line's manager has a flat price, while the second line's is 15 times that line's
    // base price.
    EXPECT_EQ(Shop().QuoteLineManager(Line(0)).price, LargeNumber(1000.0));
    EXPECT_EQ(Shop().QuoteLineManager(Line(1)).price, Line(1).GetBasePrice() * 15.0);
    EXPECT_EQ(Shop().QuoteWarehouseManager().price, game->Settings().shopManagerPrice);
    // The setting names do not match the shop's: shopManagerPrice is for the warehouse manager,
    // and warehouseManagerPrice is for the lift manager.
    EXPECT_EQ(Shop().QuoteLiftManager().price, game->Settings().warehouseManagerPrice);
    EXPECT_EQ(Shop().QuoteUnlockLine(Line(2)).price, game->Settings().GetMinerSettings(2).rigBaseCost);
}

TEST_F(PurchasesTest, TheSecondLineAsksForTheFirstSpecialRoll) {
    StartWithFirstLine();
    SetCash(LargeNumber(1.0, 10));
    int notified = 0;
    // Declared after notified, so it is destroyed first and its callback cannot outlive the
    // counter it refers to.
    Subscription s = game->Controller().needSpawnSpecialRoll.SubscribeChanges([&](const bool& v) {
        if (v) ++notified;
    });
    ASSERT_EQ(Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    EXPECT_EQ(State().secondLineUnlocked, 1);
    EXPECT_EQ(notified, 1) << "a forced notification, although the flag was already true";
    game->Frame();
    ASSERT_EQ(Shop().UnlockLine(Line(2)), PurchaseResult::Bought);
    // Only the second line forces the notification; unlocking the third leaves the count at 1.
    EXPECT_EQ(notified, 1);
}

// The order of hiring matters. The line manager takes 1000 of the 1600, the other two share the
// remaining 600, and the delivery manager comes last, while the warehouse is still empty.
TEST_F(PurchasesTest, ManagersStartTheirStations) {
    StartWithFirstLine();
    // Exactly the three prices, so that the first delivery shows in the cash.
    SetCash(LargeNumber(1600.0));

    // The line manager starts the line at once and keeps it running.
    ASSERT_EQ(Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    EXPECT_TRUE(Line(0).IsActivated());

    // The lift manager starts the resting lift whatever the stock.
    ASSERT_EQ(Lift().GetStateName(), StateNames::Idle);
    ASSERT_EQ(Shop().HireLiftManager(), PurchaseResult::Bought);
    game->Frame();
    EXPECT_NE(Lift().GetStateName(), StateNames::Idle);

    // The delivery manager with an empty warehouse only sets automation...
    ASSERT_TRUE(State().DeliveryState->Money().IsZero());
    ASSERT_EQ(Shop().HireWarehouseManager(), PurchaseResult::Bought);
    game->Frame();
    EXPECT_EQ(DeliveryMan().GetStateName(), StateNames::Idle);
    // ...and the men go by themselves once stock arrives.
    ASSERT_TRUE(Cash().IsZero());
    // With the cash at zero and nothing else being sold, any money that appears must have been
    // brought by a delivery.
    ASSERT_TRUE(RunUntil([&] { return !Cash().IsZero(); }, 30.0));
}

TEST_F(PurchasesTest, WarehouseLevelTenHiresASecondDeliveryMan) {
    Start();
    SetCash(LargeNumber(1.0, 10));
    // Eight upgrades take the warehouse from level 1 to 9, one short of the level that adds a man.
    for (int level = 2; level <= 9; ++level) ASSERT_EQ(Shop().UpgradeWarehouse(), PurchaseResult::Bought);
    ASSERT_EQ(game->Delivery().DeliveryManPorters().size(), 1u);
    // Must be read before the upgrade: it is the forecast that the real total, now shared by two
    // men, is compared with.
    const LargeNumber nextTotal = game->Delivery().CalculateNextLevelDeliveryCapacity();

    ASSERT_EQ(Shop().UpgradeWarehouse(), PurchaseResult::Bought);
    ASSERT_EQ(game->Delivery().DeliveryManPorters().size(), 2u);
    // The new man joins at the warehouse's level instead of level 1, and works by himself although
    // this test hires no manager.
    EXPECT_EQ(DeliveryMan(1).State().porterLevel, 10);
    EXPECT_TRUE(DeliveryMan(1).State().is_auto);
    EXPECT_TRUE(DeliveryMan(1).isIdleOnWarehouse);
    EXPECT_EQ(game->Delivery().TotalDeliveryCapacity().Value(), nextTotal);
    const auto& views = game->DeliveryManViews().Spawned();
    ASSERT_EQ(views.size(), 2u);
    // Two men stand 0.4 apart, evenly about the centre, with the second on a layer of his own.
    EXPECT_FLOAT_EQ(views[0]->ShiftX(), -0.2f);
    EXPECT_FLOAT_EQ(views[1]->ShiftX(), 0.2f);
    EXPECT_EQ(views[1]->Layer(), 1);
}

struct CounterCase {
    std::string name;
    // A pointer to member lets one test body set and read whichever counter the row names.
    int32_t GameState::*counter;
    // Takes a line in every row so that the signatures agree; the lift and warehouse rows ignore
    // it.
    std::function<PurchaseResult(Purchases&, MinerGenerator&)> buy;
};

class UpgradeCounterTest : public PurchasesTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(UpgradeCounterTest, CountsUpToFiftyAndNoFurther) {
    const CounterCase& c = GetParam();
    StartWithFirstLine();
    SetCash(LargeNumber(1.0, 30));
    // Starting near the limit saves dozens of buys: three purchases take the counter to 49, 50 and
    // 50. The third still succeeds, so the cap stops the counting and not the sale.
    State().*c.counter = 48;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(c.buy(Shop(), Line(0)), PurchaseResult::Bought);
    EXPECT_EQ(State().*c.counter, 50);
}

INSTANTIATE_TEST_SUITE_P(Counters, UpgradeCounterTest,
                         ::testing::Values(CounterCase{"Line", &GameState::lineUpgradeCounter,
                                                       [](Purchases& p, MinerGenerator& l) { return p.BuyWorker(l); }},
                                           CounterCase{"Lift", &GameState::liftUpgradeCounter,
                                                       [](Purchases& p, MinerGenerator&) { return p.UpgradeLift(); }},
                                           CounterCase{
                                               "Shop", &GameState::shopUpgradeCounter,
                                               [](Purchases& p, MinerGenerator&) { return p.UpgradeWarehouse(); }}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace rf::testing
