/*
 * Checks what tapping a special roll does to money, line profits and cycle times, and that it is
 * undone afterwards. A golden roll pays out at once, while green and blue ones start a ten-second
 * effect on the lines in view. The shared game state holds either the offer or the running effect,
 * and needSpawn is raised when the next roll may come. Frames have to be stepped for an effect to
 * reach lines newly shown, to run down and to be removed.
 */
#include <atomic>

#include "SpecialRollFixture.h"

#include "common/AllocationCounter.h"

namespace rf::test {
namespace {

class SpecialRollEffectTest : public SpecialRollFixture {
protected:
    // The profit per cycle and the cycle time of line `id`.
    LargeNumber Profit(int id) { return lines.Line(id).GetProfitPerPeriod().Value(); }
    double Period(int id) { return lines.Line(id).GetCurrentPeriod().Value(); }
};

TEST_F(SpecialRollEffectTest, AGoldenTapPaysTheOfferedAmountAndAsksForTheNextRoll) {
    Start();
    SpecialRoll* roll = OfferOf(SpecialRollType::golden);
    ASSERT_NE(roll, nullptr);
    // The line and amount are copied before the tap, because using the roll removes the offer from
    // the state and the pointer must not be read afterwards.
    const int line = roll->catwalkId;
    const LargeNumber amount = roll->goldAmount;
    // A golden roll is worth ten cycles of its line's profit.
    EXPECT_EQ(amount, Profit(line) * 10.0);
    State().playerMoney.SetValue(LargeNumber(1000.0));
    int forced = 0;
    // Counts how often the flag turns true, so a repeated request would show as 2.
    Subscription watch = needSpawn.SubscribeChanges([&](const bool& v) { forced += v ? 1 : 0; });

    const SpecialRollUse use = rolls->UseSpecialRoll();
    EXPECT_EQ(use.type, SpecialRollType::golden);
    EXPECT_EQ(use.goldAmount, amount);
    EXPECT_EQ(use.catwalkId, line);
    EXPECT_EQ(State().Money(), LargeNumber(1000.0) + amount);
    // With no effect to wait for, the next roll is requested during the tap itself.
    EXPECT_EQ(forced, 1);
    EXPECT_TRUE(State().removeSpecialRollByClick);
    EXPECT_EQ(State().SpecialRoll, nullptr);
    EXPECT_EQ(State().SpecialRollEffect, nullptr);
    EXPECT_FALSE(rolls->IsAvailableSpecialRoll());
    const auto used = events.Named("special_roll_used");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].type, "golden");

    // A second tap finds nothing.
    EXPECT_EQ(rolls->UseSpecialRoll().type, SpecialRollType::empty);
    EXPECT_EQ(State().Money(), LargeNumber(1000.0) + amount);
    EXPECT_EQ(events.Named("special_roll_used").size(), 1u);
}

// The factors a kind should put on a line. The same coefficient acts on one quantity only: green
// doubles the profit and blue halves the cycle time, with the other factor staying at 1.
struct EffectCase {
    SpecialRollType type;
    const char* name;
    float coof;
    double profitFactor;  // on the profit per cycle of a line with a view
    double periodFactor;  // on its cycle time
};

// GoogleTest finds this overload by its name and uses it to print the parameter in messages, in
// place of a dump of its bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecialRollEffectKindTest : public SpecialRollEffectTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SpecialRollEffectKindTest, TheEffectHoldsTenSecondsOnEveryShownLineAndThenGoes) {
    const EffectCase& c = GetParam();
    LogCapture logs;
    Start();
    // Lines 0 and 1 (100 and 200 per 4-second cycle) are shown, line 2 is not.
    lines.Hide(2);
    SpecialRoll* roll = OfferOf(c.type);
    ASSERT_NE(roll, nullptr);
    const int64_t tapTime = clock.UnixNow();
    int raised = 0;
    Subscription watch = needSpawn.SubscribeChanges([&](const bool& v) { raised += v ? 1 : 0; });

    const SpecialRollUse use = rolls->UseSpecialRoll();
    EXPECT_EQ(use.type, c.type);
    EXPECT_EQ(State().SpecialRoll, nullptr);
    const SpecialRollEffect* effect = rolls->CurrentEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect, State().SpecialRollEffect.get());
    EXPECT_EQ(effect->type, c.type);
    EXPECT_FLOAT_EQ(effect->coof, c.coof);
    EXPECT_EQ(effect->duration, 10);
    EXPECT_EQ(effect->startTime, tapTime);
    EXPECT_EQ(rolls->EffectTimeLeft(), 10);
    EXPECT_EQ(events.Named("special_roll_used").at(0).type, c.name);

    // In force at once, and only once however many frames pass.
    const auto inForce = [&] {
        // Called right after the tap and again after 5 s. For green, 100 becomes 200 and must
        // still be 200 later; a factor applied every frame would keep growing.
        EXPECT_EQ(Profit(0), LargeNumber(100.0 * c.profitFactor));
        EXPECT_EQ(Profit(1), LargeNumber(200.0 * c.profitFactor));
        EXPECT_DOUBLE_EQ(Period(0), 4.0 * c.periodFactor);
        EXPECT_DOUBLE_EQ(Period(1), 4.0 * c.periodFactor);
        EXPECT_EQ(Profit(2), LargeNumber(3500.0)) << "line 2 has no view";
        EXPECT_DOUBLE_EQ(Period(2), 4.0);
    };
    inForce();
    Run(5.0);
    inForce();
    EXPECT_EQ(rolls->EffectTimeLeft(), 5);
    EXPECT_FALSE(needSpawn.Value());

    // Runs out on the tick that sees ten seconds; gone one frame later.
    while (rolls->CurrentEffect() && rolls->CurrentEffect()->timeLeft.Value() > 0) Step();
    EXPECT_EQ(clock.UnixNow(), tapTime + 10);
    // At zero seconds left the effect still exists for one more frame. Its removal, the reset of
    // the lines and the request for a new roll all come with the following Step.
    EXPECT_NE(rolls->CurrentEffect(), nullptr);
    EXPECT_FALSE(State().removeSpecialRollByClick) << "cleared when it runs out";
    EXPECT_EQ(raised, 0);
    Step();
    EXPECT_EQ(rolls->CurrentEffect(), nullptr);
    EXPECT_EQ(State().SpecialRollEffect, nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Profit(0), LargeNumber(100.0));
    EXPECT_EQ(Profit(1), LargeNumber(200.0));
    EXPECT_DOUBLE_EQ(Period(0), 4.0);
    EXPECT_DOUBLE_EQ(Period(1), 4.0);
    // Runs on without an effect, to show that the factor does not come back.
    Run(2.0);
    EXPECT_EQ(Profit(0), LargeNumber(100.0));
    // Each line has to lose its factor before it gets another, so this message must not have
    // appeared during the whole test.
    EXPECT_EQ(logs.Count("special roll factor was already set on a line"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialRollEffectKindTest,
                         ::testing::Values(EffectCase{SpecialRollType::green, "green", 2.0f, 2.0, 1.0},
                                           EffectCase{SpecialRollType::blue, "blue", 0.5f, 1.0, 0.5}),
                         [](const ::testing::TestParamInfo<EffectCase>& p) { return std::string(p.param.name); });

TEST_F(SpecialRollEffectTest, LinesComingIntoViewGetTheEffectAndLinesLeavingLoseIt) {
    Start();
    lines.Hide(2);
    ASSERT_NE(OfferOf(SpecialRollType::green), nullptr);
    rolls->UseSpecialRoll();
    Step();
    // A hidden line keeps its plain profit while the effect runs.
    EXPECT_EQ(Profit(2), LargeNumber(3500.0));

    lines.Show(2);
    lines.Hide(0);
    Step();
    EXPECT_EQ(Profit(2), LargeNumber(7000.0));
    EXPECT_EQ(Profit(0), LargeNumber(100.0));
    // Back into view: the bonus again, not twice.
    lines.Show(0);
    Run(1.0);
    // 200 and not 400: hiding the line removed the first factor before showing it added a new one.
    EXPECT_EQ(Profit(0), LargeNumber(200.0));

    // More than the ten seconds of the effect, so all three lines are back at their plain profits
    // of 100, 200 and 3500.
    Run(11.0);
    EXPECT_EQ(rolls->CurrentEffect(), nullptr);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(Profit(id), LargeNumber(id == 2 ? 3500.0 : 100.0 * (id + 1))) << "line " << id;
    }
}

TEST_F(SpecialRollEffectTest, EffectsFollowOneAnotherWithoutMeetingEachOthersFactors) {
    // Green comes twice in a row, so the second round meets lines that carried the same factor
    // just before.
    Start(2.0f);
    // Each round: an offer after 2 s, tapped at once, 10 s of effect, gone.
    for (const SpecialRollType type : {SpecialRollType::green, SpecialRollType::green, SpecialRollType::blue}) {
        while (!rolls->CurrentOffer() || rolls->CurrentOffer()->type != type) {
            // An offer of another kind is dropped as if it had fallen unused, which lets the next
            // one come.
            if (rolls->CurrentOffer()) rolls->OnSpecialRollFell();
            Step();
        }
        rolls->UseSpecialRoll();
        ASSERT_NE(rolls->CurrentEffect(), nullptr);
        // No offer while the effect runs.
        for (int i = 0; i < 300 && rolls->CurrentEffect(); ++i) {
            Step();
            EXPECT_EQ(rolls->CurrentOffer(), nullptr);
        }
        ASSERT_EQ(rolls->CurrentEffect(), nullptr);
        EXPECT_EQ(Profit(0), LargeNumber(100.0));
        EXPECT_DOUBLE_EQ(Period(0), 4.0);
    }
}

TEST_F(SpecialRollEffectTest, TheGameLeavingTakesTheRollsWithIt) {
    Start();
    ASSERT_NE(rolls->SetRandomSpecialRoll(), nullptr);
    playerData->ClearState();
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    EXPECT_EQ(rolls->UseSpecialRoll().type, SpecialRollType::empty);
    // Three whole spawn intervals without a game state must pass quietly, and a direct request for
    // a roll then gives null.
    Run(3 * kInterval);
    EXPECT_EQ(rolls->SetRandomSpecialRoll(), nullptr);
}

TEST_F(SpecialRollEffectTest, FramesWithAnOfferAndAnEffectAllocateNothing) {
    Start(1.0f);
    ASSERT_NE(OfferOf(SpecialRollType::blue), nullptr);
    // First-time work of the tickers may allocate, so each is run once before the measurement.
    Run(1.0);  // warm: the roll's ticker has fired
    rolls->UseSpecialRoll();
    Run(2.0);  // warm: the effect's ticker has fired
    // The counter counts in this binary.
    gAllocations = 0;
    gCounting = true;
    // Through a volatile, so the compiler cannot drop the allocation.
    int* volatile probe = new int(1);
    delete probe;
    gCounting = false;
    // Without this proof, a counter that was not hooked in would also read zero below and the test
    // would pass for the wrong reason.
    ASSERT_EQ(gAllocations.load(), 1);

    gAllocations = 0;
    gCounting = true;
    Run(5.0);
    // Switched off before the check, so that allocations of the assertion itself are not counted.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // The halved cycle time shows that the effect was still in force: 2 s of warm-up and 5 s of
    // measuring stay within its ten seconds.
    EXPECT_DOUBLE_EQ(Period(0), 2.0);
}

}  // namespace
}  // namespace rf::test
