#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/GameFixture.h"

namespace rf::testing {
namespace {

// Effectively unlimited cash for walking a building up to a level.
const LargeNumber kRich(1.0, 300);

// One building's purchases, bulk and single, and what a level changes.
struct Building {
    std::string name;
    std::function<PurchaseQuote(GameSession&, BuyAmount)> quote;
    std::function<PurchaseResult(GameSession&, BuyAmount)> buy;
    std::function<int(GameSession&)> level;
};

// What the building looks like after a purchase.
struct Outcome {
    int level = 0;
    LargeNumber figure;  // income per second of the line, capacity of a carrier
    int extra = 0;       // units per cycle of the line, delivery men of the warehouse
    int32_t counter = 0;

    bool operator==(const Outcome&) const = default;
};

MinerGenerator& FirstLine(GameSession& g) {
    return *g.Lines().FindGenerator(0);
}

const Building kLine{"Line", [](GameSession& g, BuyAmount a) { return g.Shop().QuoteWorkers(FirstLine(g), a); },
                     [](GameSession& g, BuyAmount a) { return g.Shop().BuyWorkers(FirstLine(g), a); },
                     [](GameSession& g) { return FirstLine(g).GetMinerCount().Value(); }};
const Building kLift{"Lift", [](GameSession& g, BuyAmount a) { return g.Shop().QuoteLiftLevels(a); },
                     [](GameSession& g, BuyAmount a) { return g.Shop().UpgradeLiftLevels(a); },
                     [](GameSession& g) { return g.Delivery().GetMainPorter()->State().porterLevel; }};
const Building kWarehouse{
    "Warehouse", [](GameSession& g, BuyAmount a) { return g.Shop().QuoteWarehouseLevels(a); },
    [](GameSession& g, BuyAmount a) { return g.Shop().UpgradeWarehouseLevels(a); },
    [](GameSession& g) { return g.Delivery().DeliveryManPorters().front()->State().porterLevel; }};

class BulkPurchaseTest : public GameFixture {
protected:
    // A fresh game (in its own folder) with line 0 bought and `building`
    // walked up to `level` by single buys.
    GameSession& FreshAt(const Building& building, int level) {
        game.reset();
        GameSessionOptions o = Options();
        o.dataDir = dir / ("game" + std::to_string(++_games));
        std::filesystem::create_directories(o.dataDir);
        Start(o);
        State().playerMoney.SetValue(kRich);
        EXPECT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
        game->Frame();
        while (building.level(*game) < level) EXPECT_EQ(building.buy(*game, BuyAmount::One), PurchaseResult::Bought);
        State().lineUpgradeCounter = State().liftUpgradeCounter = State().shopUpgradeCounter = 0;
        return *game;
    }

    Outcome Observe(const Building& building) {
        Outcome o;
        o.level = building.level(*game);
        if (&building == &kLine) {
            o.figure = Line(0).GetPureAPS(o.level);
            const Milestone* m = Line(0).GetCurrentMilestone();
            o.extra = m != nullptr ? m->rollNumber : 1;
            o.counter = State().lineUpgradeCounter;
        } else if (&building == &kLift) {
            o.figure = Lift().Capacity().Value();
            o.counter = State().liftUpgradeCounter;
        } else {
            o.figure = game->Delivery().TotalDeliveryCapacity().Value();
            o.extra = static_cast<int>(game->Delivery().DeliveryManPorters().size());
            o.counter = State().shopUpgradeCounter;
        }
        return o;
    }

    int _games = 0;
};

struct SpanCase {
    const Building* building;
    int from;
    BuyAmount amount;
};

class BulkSpanTest : public BulkPurchaseTest, public ::testing::WithParamInterface<SpanCase> {};

// The bulk price is the sum of the single prices, and the building ends as
// N single buys leave it: milestones, hired delivery men and quest counters.
TEST_P(BulkSpanTest, BuysWhatTheSameSingleBuysWould) {
    const SpanCase& c = GetParam();
    FreshAt(*c.building, c.from);
    const PurchaseQuote quote = c.building->quote(*game, c.amount);
    ASSERT_TRUE(quote.affordable);
    ASSERT_EQ(c.building->buy(*game, c.amount), PurchaseResult::Bought);
    const Outcome bulk = Observe(*c.building);
    EXPECT_EQ(bulk.level, c.from + quote.levels);

    FreshAt(*c.building, c.from);
    LargeNumber sum;
    bool milestone = false;
    for (int i = 0; i < quote.levels; ++i) {
        const PurchaseQuote one = c.building->quote(*game, BuyAmount::One);
        sum = sum + one.price;
        milestone = milestone || one.reachesMilestone;
        ASSERT_EQ(c.building->buy(*game, BuyAmount::One), PurchaseResult::Bought);
    }
    const Outcome singles = Observe(*c.building);

    const double ratio =
        quote.price.coefficient / sum.coefficient * std::pow(1000.0, quote.price.magnitude - sum.magnitude);
    EXPECT_NEAR(ratio, 1.0, 1e-9) << "bulk " << quote.price.TryParseToDouble() << ", singles "
                                  << sum.TryParseToDouble();
    EXPECT_EQ(quote.reachesMilestone, milestone);
    EXPECT_EQ(bulk, singles);
}

INSTANTIATE_TEST_SUITE_P(Spans, BulkSpanTest,
                         ::testing::Values(SpanCase{&kLine, 1, BuyAmount::Ten},     // reaches the boost at 10
                                           SpanCase{&kLine, 5, BuyAmount::Fifty},   // 10, 25 and 50 inside
                                           SpanCase{&kLine, 11, BuyAmount::Ten},    // no boost inside
                                           SpanCase{&kLine, 795, BuyAmount::Ten},   // capped at the top, 800
                                           SpanCase{&kLift, 1, BuyAmount::Ten},     // reaches the boost at 10
                                           SpanCase{&kLift, 35, BuyAmount::Fifty},  // 40 and more inside
                                           SpanCase{&kLift, 1495, BuyAmount::Fifty},
                                           SpanCase{&kWarehouse, 1, BuyAmount::Ten},  // a second delivery man at 10
                                           SpanCase{&kWarehouse, 8, BuyAmount::Fifty}),
                         [](const auto& p) {
                             const int levels = LevelsOf(p.param.amount);
                             return p.param.building->name + "From" + std::to_string(p.param.from) + "By" +
                                    std::to_string(levels);
                         });

class BulkMaxTest : public BulkPurchaseTest, public ::testing::WithParamInterface<const Building*> {};

// Max buys the longest span the cash covers: exactly at a span's price it is
// that span, a little short one level less, a little over still that span.
TEST_P(BulkMaxTest, BuysAsManyAsTheCashCovers) {
    const Building& b = *GetParam();
    FreshAt(b, 3);
    State().playerMoney.SetValue(kRich);
    const LargeNumber tenLevels = b.quote(*game, BuyAmount::Ten).price;
    struct Around {
        double factor;
        int levels;
    };
    for (const Around& a : {Around{1.0, 10}, Around{0.999999, 9}, Around{1.000001, 10}}) {
        const LargeNumber cash = tenLevels * a.factor;
        State().playerMoney.SetValue(cash);
        const PurchaseQuote quote = b.quote(*game, BuyAmount::Max);
        EXPECT_EQ(quote.levels, a.levels) << "cash x" << a.factor;
        EXPECT_TRUE(quote.affordable);
        EXPECT_LE(quote.price, cash);
    }

    // Short of even one level: one level shown at its price, not affordable.
    const LargeNumber next = b.quote(*game, BuyAmount::One).price;
    State().playerMoney.SetValue(next * 0.5);
    const PurchaseQuote none = b.quote(*game, BuyAmount::Max);
    EXPECT_EQ(none.levels, 1);
    EXPECT_EQ(none.price, next);
    EXPECT_FALSE(none.affordable);
    EXPECT_EQ(b.buy(*game, BuyAmount::Max), PurchaseResult::NotAffordable);
    EXPECT_EQ(b.level(*game), 3);

    // Buying at exactly a span's price leaves nothing (or a rounding crumb).
    State().playerMoney.SetValue(tenLevels);
    ASSERT_EQ(b.buy(*game, BuyAmount::Max), PurchaseResult::Bought);
    EXPECT_EQ(b.level(*game), 13);
    EXPECT_LT(Cash(), next);
}

TEST_P(BulkMaxTest, StopsAtTheTopLevel) {
    const Building& b = *GetParam();
    const int top = &b == &kLine ? Purchases::kMaxLineLevel : 1500;
    FreshAt(b, top - 4);
    const PurchaseQuote quote = b.quote(*game, BuyAmount::Max);
    EXPECT_EQ(quote.levels, 4);
    EXPECT_EQ(b.quote(*game, BuyAmount::Fifty).levels, 4);
    ASSERT_EQ(b.buy(*game, BuyAmount::Max), PurchaseResult::Bought);
    EXPECT_EQ(b.level(*game), top);
    EXPECT_FALSE(b.quote(*game, BuyAmount::Max).available);
    EXPECT_EQ(b.buy(*game, BuyAmount::Ten), PurchaseResult::NotAvailable);
}

INSTANTIATE_TEST_SUITE_P(Buildings, BulkMaxTest, ::testing::Values(&kLine, &kLift, &kWarehouse),
                         [](const auto& p) { return p.param->name; });

TEST_F(BulkPurchaseTest, TheSingleAmountIsTheSinglePurchase) {
    for (const Building* b : {&kLine, &kLift, &kWarehouse}) {
        FreshAt(*b, 9);
        const PurchaseQuote single = b == &kLine   ? game->Shop().QuoteWorker(Line(0))
                                     : b == &kLift ? game->Shop().QuoteLiftUpgrade()
                                                   : game->Shop().QuoteWarehouseUpgrade();
        const PurchaseQuote one = b->quote(*game, BuyAmount::One);
        EXPECT_EQ(one.price, single.price) << b->name;
        EXPECT_EQ(one.levels, 1) << b->name;
        EXPECT_TRUE(one.reachesMilestone) << b->name << ": level 10 is a boost";
    }
}

}  // namespace
}  // namespace rf::testing
