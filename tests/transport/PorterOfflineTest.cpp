/*
 * Replays a player's absence through DeliverOfflineMoney and checks what it leaves in the lines,
 * the warehouse and the cash. While simulatedTime is not zero, unloaded money collects in
 * offlineCapacitor; setting it back to zero credits the sum in one settlement, announced through
 * OfflineProfitSwapRP and raised by past boosters for a delivery man. Further tests compare a
 * replay that counts repeated cycles with one that steps through them, and check boosters on a
 * live unload.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/FiniteBooster.h"
#include "transport/OfflineReplay.h"
#include "transport/TransportFixture.h"

namespace rf::test {
namespace {

using PorterOfflineTest = TransportFixture;

// Every settlement a carrier announces.
struct SettlementLog {
    // Declared before watch, whose callback appends here, so that the subscription is destroyed
    // first. The callback holds this, so a log must stay where it was built.
    std::vector<LargeNumber> amounts;
    Subscription watch;
    explicit SettlementLog(const Porter& p)
        : watch(p.OfflineProfitSwapRP().SubscribeChanges([this](const LargeNumber& a) { amounts.push_back(a); })) {}
};

// Zero seconds announce nothing, while a negative time, in the next test, announces one settlement
// of 0. The automatic lift got its state before the log was attached, so an empty log means no
// later change.
TEST_F(PorterOfflineTest, ZeroSecondsDoNothing) {
    OpenLine(0, 500.0);
    Game().porterState->is_auto = true;
    auto lift = MakeLift();
    SettlementLog settled(*lift);
    StateLog log;
    log.Watch(*lift, scheduler);

    lift->DeliverOfflineMoney(0, nullptr);

    EXPECT_TRUE(settled.amounts.empty());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(Line(0).Money(), LargeNumber(500.0));
    EXPECT_TRUE(Warehouse().Money().IsZero());
}

TEST_F(PorterOfflineTest, NegativeTimeRunsNoStepsAndCreditsNothing) {
    OpenLine(0, 500.0);
    Warehouse().IncrementMoney(LargeNumber(1000.0));
    Game().porterState->is_auto = true;
    FirstManRecord().is_auto = true;
    auto lift = MakeLift();
    auto man = MakeMan();
    SettlementLog liftSettled(*lift);
    SettlementLog manSettled(*man);
    const LargeNumber cash = Game().Money();
    const std::vector<BoosterHistoryEntry> history{{2.0f, 100}};

    lift->DeliverOfflineMoney(-3600, nullptr);
    man->DeliverOfflineMoney(-3600, &history);

    ASSERT_EQ(liftSettled.amounts.size(), 1u);
    ASSERT_EQ(manSettled.amounts.size(), 1u);
    EXPECT_TRUE(liftSettled.amounts[0].IsZero());
    EXPECT_TRUE(manSettled.amounts[0].IsZero());
    EXPECT_EQ(Line(0).Money(), LargeNumber(500.0));
    EXPECT_EQ(Warehouse().Money(), LargeNumber(1000.0));
    EXPECT_EQ(Game().Money(), cash);
    EXPECT_EQ(man->State().simulatedTime.Value(), 0.0f);

    // Live play afterwards does not settle a second time.
    Run(0.5, [&](float dt) {
        lift->Update(dt);
        man->Update(dt);
    });
    EXPECT_EQ(liftSettled.amounts.size(), 1u);
    EXPECT_EQ(manSettled.amounts.size(), 1u);
}

TEST_F(PorterOfflineTest, LiftDeliveriesReachTheWarehouseOnlyAtTheEnd) {
    OpenLine(0, 1000.0);
    Game().porterState->is_auto = true;
    auto lift = MakeLift();
    SettlementLog settled(*lift);
    std::vector<LargeNumber> warehouse;
    Subscription w = Warehouse().warehousMoney.SubscribeChanges([&](const LargeNumber& v) { warehouse.push_back(v); });

    // Cycles of 10 s (down 1, load 4, up 1, unload 4): five complete in 53 s,
    // the sixth is loading when the time runs out.
    lift->DeliverOfflineMoney(53, nullptr);

    // The observer sees one jump of 500 instead of five of 100. The line also loses 500 and not
    // 600: at 53 s the sixth load is 2 s into its 4 s, and money leaves the line when loading
    // ends.
    ASSERT_EQ(warehouse.size(), 1u);
    EXPECT_EQ(warehouse[0], LargeNumber(500.0));
    ASSERT_EQ(settled.amounts.size(), 1u);
    EXPECT_EQ(settled.amounts[0], LargeNumber(500.0));
    EXPECT_EQ(Line(0).Money(), LargeNumber(500.0));
    EXPECT_EQ(lift->GetStateName(), StateNames::Downloading);
    EXPECT_EQ(lift->State().simulatedTime.Value(), 0.0f);
    EXPECT_TRUE(lift->State().offlineCapacitor.IsZero());
}

TEST_F(PorterOfflineTest, UnloadingDuringARunWaitsForTheSettlement) {
    auto lift = MakeLift();
    // A non-zero value marks a replay in progress, which makes UploadMoney divert the load to
    // offlineCapacitor instead of the warehouse.
    lift->State().simulatedTime.SetValue(5.0f);
    lift->State().porterMoney.SetValue(LargeNumber(100.0));

    lift->UploadMoney();
    EXPECT_TRUE(Warehouse().Money().IsZero());
    EXPECT_EQ(lift->State().offlineCapacitor, LargeNumber(100.0));
    EXPECT_TRUE(lift->State().Money().IsZero());

    // Writing zero is itself the trigger: the carrier reacts to the change and pays out
    // offlineCapacitor without an update.
    lift->State().simulatedTime.SetValue(0.0f);
    EXPECT_EQ(Warehouse().Money(), LargeNumber(100.0));
    EXPECT_TRUE(lift->State().offlineCapacitor.IsZero());
}

TEST_F(PorterOfflineTest, ConstructionCreditsWhatAnEarlierRunLeft) {
    // Stored before MakeLift, because the leftover is credited while the lift is created. No test
    // code can have subscribed by then, so the amount is read from the value OfflineProfitSwapRP
    // keeps.
    Game().porterState->offlineCapacitor = LargeNumber(300.0);
    auto lift = MakeLift();
    EXPECT_EQ(Warehouse().Money(), LargeNumber(300.0));
    EXPECT_TRUE(lift->State().offlineCapacitor.IsZero());
    EXPECT_EQ(lift->OfflineProfitSwapRP().Value(), LargeNumber(300.0));
}

struct BoosterCase {
    const char* name;
    std::vector<BoosterHistoryEntry> history;
    // Tells a null history from an empty one; both must give a factor of 1.
    bool withHistory;
    double factor;
};

class OfflineBoosterTest : public TransportFixture, public ::testing::WithParamInterface<BoosterCase> {};

// An automatic delivery man, 30 s away: cycles of 5.1 s (load 1, walk 2,
// unload 0.1, walk 2) carry 50 each; six unloadings complete in time.
TEST_P(OfflineBoosterTest, BoostersRaiseTheSettlementByTheirShareOfTheAbsence) {
    const BoosterCase& c = GetParam();
    Warehouse().IncrementMoney(LargeNumber(1000.0));
    FirstManRecord().is_auto = true;
    auto man = MakeMan();
    SettlementLog settled(*man);
    const LargeNumber cash = Game().Money();

    man->DeliverOfflineMoney(30, c.withHistory ? &c.history : nullptr);

    // Unloading n ends at about 3.1 + 5.1 x (n - 1) s: the sixth at 28.6 s, and the next load
    // would start at 30.6 s. So 6 x 50 = 300 leaves the warehouse whatever the boosters; the
    // factor raises the cash, not the amount taken.
    const LargeNumber expected(300.0 * c.factor);
    ASSERT_EQ(settled.amounts.size(), 1u);
    EXPECT_EQ(settled.amounts[0], expected);
    EXPECT_EQ(Game().Money(), cash + expected);
    EXPECT_EQ(Warehouse().Money(), LargeNumber(700.0));
}

// An entry holds a multiplier and the second of the absence at which it ended. Gains add up by
// share: {2, 30} gives 1 x 30/30 and {3, 15} gives 2 x 15/30, so the factor is 1 + 1 + 1 = 3. A
// time past the run counts as the whole run, zero or less as nothing.
INSTANTIATE_TEST_SUITE_P(History, OfflineBoosterTest,
                         ::testing::Values(BoosterCase{"None", {}, false, 1.0}, BoosterCase{"Empty", {}, true, 1.0},
                                           BoosterCase{"WholeRun", {{2.0f, 30}}, true, 2.0},
                                           BoosterCase{"LongerThanTheRun", {{2.0f, 7200}}, true, 2.0},
                                           BoosterCase{"HalfTheRun", {{2.0f, 15}}, true, 1.5},
                                           BoosterCase{"EndedAsThePlayerLeft", {{2.0f, 0}}, true, 1.0},
                                           BoosterCase{"EndedBeforeThePlayerLeft", {{2.0f, -30}}, true, 1.0},
                                           BoosterCase{"TwoBoosters", {{2.0f, 30}, {3.0f, 15}}, true, 3.0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct CountingCase {
    const char* name;
    bool lift;
    std::vector<double> stock;  // the lines' (lift) or the warehouse's (a man)
    int seconds;
    std::vector<BoosterHistoryEntry> history;
    bool counts;  // the run repeats a full cycle long enough to be counted
};

// What one offline run of a carrier leaves.
struct RunResult {
    LargeNumber received;
    std::vector<LargeNumber> sources;
    StateNames state;
    float distance;
    int64_t counted;
};

class OfflineCountingTest : public TransportFixture, public ::testing::WithParamInterface<CountingCase> {
protected:
    // The same carrier from the same start, replayed one way or the other.
    RunResult Replay(OfflineReplay replay) {
        // The test calls this twice on the same game state, so amounts, distance and load from the
        // first replay are put back before a new carrier is made. offlineCapacitor needs no reset
        // because a finished run empties it.
        const CountingCase& c = GetParam();
        Warehouse().warehousMoney.SetValue(LargeNumber{});
        Game().playerMoney.SetValue(LargeNumber{});
        for (std::size_t i = 0; i < c.stock.size(); ++i) {
            if (c.lift) {
                OpenLine(i, c.stock[i]);
            } else {
                Warehouse().warehousMoney.SetValue(LargeNumber(c.stock[i]));
            }
        }
        PorterState& record = c.lift ? *Game().porterState : FirstManRecord();
        record.is_auto = true;
        record.progressDistance.SetValue(0.0f);
        record.porterMoney.SetValue(LargeNumber{});
        std::unique_ptr<Porter> carrier = c.lift ? MakeLift() : MakeMan();
        carrier->DeliverOfflineMoney(c.seconds, c.lift ? nullptr : &c.history, replay);
        RunResult r;
        r.received = c.lift ? Warehouse().Money() : Game().Money();
        for (std::size_t i = 0; i < c.stock.size(); ++i)
            r.sources.push_back(c.lift ? Line(i).Money() : Warehouse().Money());
        r.state = carrier->GetStateName();
        r.distance = carrier->State().progressDistance.Value();
        r.counted = carrier->CountedCycles();
        return r;
    }
};

// Compares the stored parts without tolerance, whatever equality LargeNumber itself defines.
// Subtracting a load many times can round differently from subtracting the total once, and a
// counted replay must not show such a difference.
void ExpectSameBits(const LargeNumber& got, const LargeNumber& want) {
    EXPECT_EQ(got.magnitude, want.magnitude);
    EXPECT_EQ(got.coefficient, want.coefficient);
}

TEST_P(OfflineCountingTest, CountedCyclesLeaveWhatTheStepsLeave) {
    const RunResult plain = Replay(OfflineReplay::StepByStep);
    const RunResult counted = Replay(OfflineReplay::CountCycles);
    // Guards against two replays that agree because neither earned anything.
    EXPECT_FALSE(plain.received.IsZero());
    ExpectSameBits(counted.received, plain.received);
    ASSERT_EQ(counted.sources.size(), plain.sources.size());
    for (std::size_t i = 0; i < plain.sources.size(); ++i) ExpectSameBits(counted.sources[i], plain.sources[i]);
    EXPECT_EQ(counted.state, plain.state);
    EXPECT_NEAR(counted.distance, plain.distance, 1e-4);
    EXPECT_EQ(plain.counted, 0);
    EXPECT_EQ(counted.counted > 0, GetParam().counts);
}

// 12345.6 makes 123 full loads of 100 and a last one of 45.6, so counting has to give way to
// single steps before the line is empty. In 7 s the man finishes one cycle of 5.1 s and part of
// another, too little to repeat.
INSTANTIATE_TEST_SUITE_P(Runs, OfflineCountingTest,
                         ::testing::Values(
                             // Line 1 outlasts the day: every cycle is the same.
                             CountingCase{"LiftAtAFullLine", true, {1e9}, 86400, {}, true},
                             // Line 1 runs dry halfway: the last loads are stepped.
                             CountingCase{"LiftEmptiesItsLine", true, {12345.6}, 3600, {}, true},
                             // Line after line, each visit going deeper.
                             CountingCase{"LiftGoesDeeper", true, {2000.0, 3000.5, 45678.9}, 86400, {}, true},
                             // Round amounts that are not binary fractions, with a booster for
                             // half of the absence.
                             CountingCase{"ManCarriesARoundStock", false, {10000.0}, 3600, {{2.0f, 1800}}, true},
                             CountingCase{"ManAtABigStock", false, {7.5e11}, 86400, {{2.0f, 86400}}, true},
                             // Too short to repeat anything.
                             CountingCase{"ManForAFewSeconds", false, {1000.0}, 7, {}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// paid is the load of 1000 times the product of the boosters: 2 x 3 gives 6000. The offline
// settlement adds the gains instead, which for two boosters running throughout would give a factor
// of 1 + 1 + 2 = 4.
struct UnloadCase {
    const char* name;
    std::vector<float> boosters;
    double paid;
};

class UnloadBoosterTest : public TransportFixture, public ::testing::WithParamInterface<UnloadCase> {
protected:
    void AddBoosters() {
        for (float coof : GetParam().boosters) {
            auto b = std::make_unique<FiniteBooster>();
            b->coof = coof;
            b->duration = 7200;
            Game().finiteBoosters.push_back(std::move(b));
        }
    }
};

// The load of 1000 far exceeds the man's capacity of 50, and UploadMoney pays out what is on
// board. No replay is in progress, so the cash changes at once.
TEST_P(UnloadBoosterTest, DeliveryManUnloadIsMultipliedByEveryBooster) {
    AddBoosters();
    auto man = MakeMan();
    const LargeNumber cash = Game().Money();
    man->State().porterMoney.SetValue(LargeNumber(1000.0));

    man->UploadMoney();

    EXPECT_EQ(Game().Money(), cash + LargeNumber(GetParam().paid));
    EXPECT_TRUE(man->State().Money().IsZero());
}

// A delivery man's unload multiplies this money later, when it becomes cash; boosting it here as
// well would apply the boosters twice.
TEST_P(UnloadBoosterTest, LiftUnloadIsNeverBoosted) {
    AddBoosters();
    auto lift = MakeLift();
    lift->State().porterMoney.SetValue(LargeNumber(1000.0));

    lift->UploadMoney();

    EXPECT_EQ(Warehouse().Money(), LargeNumber(1000.0));
}

INSTANTIATE_TEST_SUITE_P(Boosters, UnloadBoosterTest,
                         ::testing::Values(UnloadCase{"None", {}, 1000.0}, UnloadCase{"Ads", {2.0f}, 2000.0},
                                           UnloadCase{"Two", {2.0f, 3.0f}, 6000.0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rf::test
