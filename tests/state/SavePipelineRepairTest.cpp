/*
 * Checks how SaveRepair::Repair sorts a spoiled game into one of two outcomes: refused as damaged,
 * or mended in place with a note of each finding. Two table-driven suites start from a played
 * game, let a case spoil one thing, run the repair and compare the result, one suite for each
 * outcome. The single tests after them cover the limits taken from the settings, the cap on
 * growing cash, games that need no repair, and a number too large to parse. Time is passed in as a
 * constant, so no result depends on the day the tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/SavePipelineTestSupport.h"
#include "state/SaveRepair.h"

namespace rf {
namespace {

// Stands in for the current time in seconds. The value must stay below 2147483647, because tests
// cast times near it to int32_t.
constexpr int64_t kNow = 1'700'000'000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives a mutable reference into the game, so a case can spoil one field in place. Neither the
// list's presence nor the index is checked here: the game must hold catwalkStates with more than i
// records, and the reference dies with the game.
CatwalkState& Line(GameState& g, std::size_t i) {
    return *(*g.catwalkStates)[i];
}
// Has the same preconditions as Line, for the delivery men. Cases use index 1, so the played game
// must come with at least two of them.
PorterState& Man(GameState& g, std::size_t i) {
    return *(*g.deliveryManStates)[i];
}

// Findings that make the whole document unusable.
struct DamageCase {
    // Becomes part of the gtest test name, so it may hold only letters, digits and underscores and
    // must be unique within the suite.
    const char* name;
    std::function<void(GameState&)> spoil;
    // Text that must appear somewhere in the reason. It names the spoiled field, with its index
    // for list entries.
    const char* reasonPart;
};

class SaveRepairDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Spoils one thing per run, so the refusal can be traced to that one change. The reason is
// compared as well as the flag, otherwise a case would still pass if the repair refused the game
// over some unrelated field.
TEST_P(SaveRepairDamageTest, RefusesTheDocument) {
    auto g = test::PlayedGame();
    GetParam().spoil(*g);
    const SaveCheck check = SaveRepair::Repair(*g, kNow);
    EXPECT_TRUE(check.damaged);
    EXPECT_NE(check.reason.find(GetParam().reasonPart), std::string::npos) << check.reason;
}

// Raw stores the coefficient and magnitude just as given, which lets a case plant NaN or an amount
// that is not normalised. One step of magnitude is a factor of 1000, so the rocket case's 5e5 at
// the limit is really 500 at one step past it, and has to be refused although its stored magnitude
// looks allowed.
INSTANTIATE_TEST_SUITE_P(
    Fields, SaveRepairDamageTest,
    ::testing::Values(
        DamageCase{"ThirtyTwoLines", [](GameState& g) { g.catwalkStates->push_back(std::make_unique<CatwalkState>()); },
                   "catwalkStates"},
        DamageCase{"TooManyDeliveryMen",
                   [](GameState& g) {
                       // The comparison is <=, so the loop stops with one man more than the limit,
                       // the smallest count that must be refused.
                       while (g.deliveryManStates->size() <= SaveLimits::For(nullptr).deliveryMen)
                           g.CreateNewDeliveryManState();
                   },
                   "deliveryManStates"},
        DamageCase{"TooManyBoosters",
                   [](GameState& g) {
                       // Stops at kMaxBoosters + 1 in the same way. The boosters keep their
                       // default fields, and the refusal must still name the list.
                       while (g.finiteBoosters.size() <= SaveRepair::kMaxBoosters)
                           g.finiteBoosters.push_back(std::make_unique<FiniteBooster>());
                   },
                   "finiteBoosters"},
        DamageCase{"CashNaN", [](GameState& g) { g.playerMoney.SetValue(LargeNumber::Raw(kNaN, 3)); }, "playerMoney"},
        DamageCase{"CashInfinite", [](GameState& g) { g.playerMoney.SetValue(LargeNumber::Raw(kInf, 0)); },
                   "playerMoney"},
        DamageCase{"CashAbsurdMagnitude",
                   [](GameState& g) { g.playerMoney.SetValue(LargeNumber::Raw(1.0, SaveRepair::kMaxMagnitude + 1)); },
                   "playerMoney"},
        // 1e6 at 9999 is 1 at 10001 once normalised, as the game holds it.
        DamageCase{"CashOverTheLimitOnceNormalised",
                   [](GameState& g) { g.playerMoney.SetValue(LargeNumber::Raw(1e6, SaveRepair::kMaxMagnitude - 1)); },
                   "playerMoney"},
        DamageCase{
            "RocketProgressOverTheLimitOnceNormalised",
            [](GameState& g) { g.buildRocketProgress.SetValue(LargeNumber::Raw(5e5, SaveRepair::kMaxMagnitude)); },
            "buildRocketProgress"},
        DamageCase{"RocketProgressNaN", [](GameState& g) { g.buildRocketProgress.SetValue(LargeNumber::Raw(kNaN, 0)); },
                   "buildRocketProgress"},
        DamageCase{"AbsurdLineLevel",
                   [](GameState& g) { Line(g, 2).levelCount = SaveLimits::For(nullptr).lineLevel + 1; },
                   "catwalkStates[2].levelCount"},
        DamageCase{"AbsurdLiftLevel", [](GameState& g) { g.porterState->porterLevel = 2'000'000'000; },
                   "porterState.porterLevel"},
        // The investors are kept, never zeroed: out of range, the backup loads.
        DamageCase{"NegativeInvestors", [](GameState& g) { Line(g, 3).prestige = LargeNumber::Raw(-167.0, 0); },
                   "catwalkStates[3].prestige is negative"},
        DamageCase{"InvestorsNaN", [](GameState& g) { Line(g, 0).prestige = LargeNumber::Raw(kNaN, 0); },
                   "catwalkStates[0].prestige"},
        DamageCase{"InvestorsBeyondTheGame",
                   [](GameState& g) { Line(g, 0).prestige = LargeNumber::Raw(1.0, SaveRepair::kMaxMagnitude + 1); },
                   "catwalkStates[0].prestige is beyond"}),
    [](const auto& p) { return std::string(p.param.name); });

// Findings mended to the nearest sound value; the rest of the game stays.
struct RepairCase {
    const char* name;
    std::function<void(GameState&)> spoil;
    // Runs on the game after the repair and sees it as const, so a check cannot alter what it
    // inspects.
    std::function<void(const GameState&)> expect;
};

class SaveRepairFixTest : public ::testing::TestWithParam<RepairCase> {};

// Order matters here: the damaged check is an ASSERT, since looking at mended fields makes no
// sense once the document was refused. After the case's own check, the cash shows that mending one
// field left an unrelated one alone.
TEST_P(SaveRepairFixTest, MendsTheValueAndKeepsTheRest) {
    auto g = test::PlayedGame();
    GetParam().spoil(*g);
    const SaveCheck check = SaveRepair::Repair(*g, kNow);
    ASSERT_FALSE(check.damaged) << check.reason;
    // A value may not be changed silently; the mend has to leave an entry in repairs.
    EXPECT_FALSE(check.repairs.empty());
    GetParam().expect(*g);
    // 1.5 at magnitude 2, or 1.5 million, is the cash PlayedGame starts with. Cases in this suite
    // must therefore leave playerMoney alone.
    EXPECT_EQ(g->playerMoney.Value(), LargeNumber::Raw(1.5, 2)) << "the cash is untouched";
}

// The mended value depends on the field. Broken stocks and progress go to zero, negative levels to
// 0, ids back to the index in their list, unusable save times to kNow, and a counter that is too
// high to its top value. Bad boosters are dropped from the list instead of being corrected.
INSTANTIATE_TEST_SUITE_P(
    Fields, SaveRepairFixTest,
    ::testing::Values(
        RepairCase{"NegativeLineStock",
                   [](GameState& g) { Line(g, 1).catwalkMoney.SetValue(LargeNumber::Raw(-5.0, 1)); },
                   [](const GameState& g) { EXPECT_TRUE((*g.catwalkStates)[1]->Money().IsZero()); }},
        RepairCase{"InfiniteWarehouseStock",
                   [](GameState& g) { g.DeliveryState->warehousMoney.SetValue(LargeNumber::Raw(kInf, 0)); },
                   [](const GameState& g) { EXPECT_TRUE(g.DeliveryState->Money().IsZero()); }},
        RepairCase{"AbsurdCarrierLoad",
                   [](GameState& g) { Man(g, 0).porterMoney.SetValue(LargeNumber::Raw(2.0, 20000)); },
                   [](const GameState& g) { EXPECT_TRUE((*g.deliveryManStates)[0]->Money().IsZero()); }},
        RepairCase{"NaNOfflineCapacitor",
                   [](GameState& g) { g.porterState->offlineCapacitor = LargeNumber::Raw(kNaN, 0); },
                   [](const GameState& g) { EXPECT_TRUE(g.porterState->offlineCapacitor.IsZero()); }},
        RepairCase{"UnnormalisedStock",
                   [](GameState& g) { Line(g, 0).catwalkMoney.SetValue(LargeNumber::Raw(2500.0, 1)); },
                   [](const GameState& g) {
                       // 2500 at magnitude 1 and 2.5 at magnitude 2 are the same amount, since
                       // 2500 / 1000 = 2.5. Only the form changes here, and the stock is not lost.
                       EXPECT_EQ((*g.catwalkStates)[0]->Money().magnitude, 2);
                       EXPECT_DOUBLE_EQ((*g.catwalkStates)[0]->Money().coefficient, 2.5);
                   }},
        RepairCase{"NegativeLineLevel", [](GameState& g) { Line(g, 5).levelCount = -3; },
                   [](const GameState& g) { EXPECT_EQ((*g.catwalkStates)[5]->levelCount, 0); }},
        RepairCase{"NegativeLiftLevel", [](GameState& g) { g.porterState->porterLevel = -1; },
                   [](const GameState& g) { EXPECT_EQ(g.porterState->porterLevel, 0); }},
        RepairCase{"LineIdsOutOfPlace", [](GameState& g) { Line(g, 7).id = 70; },
                   [](const GameState& g) { EXPECT_EQ((*g.catwalkStates)[7]->id, 7); }},
        RepairCase{"DeliveryManIdsOutOfPlace", [](GameState& g) { Man(g, 1).id = 9; },
                   [](const GameState& g) { EXPECT_EQ((*g.deliveryManStates)[1]->id, 1); }},
        RepairCase{"LiftMarkedAsDeliveryMan", [](GameState& g) { g.porterState->isDeliveryMan = true; },
                   [](const GameState& g) { EXPECT_FALSE(g.porterState->isDeliveryMan); }},
        RepairCase{"NaNProgress", [](GameState& g) { g.porterState->progressDistance.SetValue(std::nanf("")); },
                   [](const GameState& g) { EXPECT_EQ(g.porterState->progressDistance.Value(), 0.0f); }},
        RepairCase{"ProgressPastTheLastLine", [](GameState& g) { Man(g, 0).progressDistance.SetValue(500.0f); },
                   [](const GameState& g) { EXPECT_EQ((*g.deliveryManStates)[0]->progressDistance.Value(), 0.0f); }},
        RepairCase{"NegativeSimulatedTime", [](GameState& g) { g.porterState->simulatedTime.SetValue(-4.0f); },
                   [](const GameState& g) { EXPECT_EQ(g.porterState->simulatedTime.Value(), 0.0f); }},
        RepairCase{"SaveTimeInTheFuture", [](GameState& g) { g.file_updated_time = kNow + 86400; },
                   [](const GameState& g) { EXPECT_EQ(g.file_updated_time, kNow); }},
        RepairCase{"SaveTimeBefore1970", [](GameState& g) { g.file_updated_time = -5; },
                   [](const GameState& g) { EXPECT_EQ(g.file_updated_time, kNow); }},
        // 1970 would pay decades away; no copy of the game saved before 2020.
        RepairCase{"SaveTimeBeforeTheGamesFirstDay", [](GameState& g) { g.file_updated_time = 1; },
                   [](const GameState& g) { EXPECT_EQ(g.file_updated_time, kNow); }},
        RepairCase{"BoosterFactorBeyondAnyTheGameGrants",
                   [](GameState& g) {
                       auto b = std::make_unique<FiniteBooster>();
                       // The duration is valid, so the factor of a million is the only ground for
                       // removing this booster.
                       b->coof = 1e6f;
                       b->duration = 60;
                       g.finiteBoosters.push_back(std::move(b));
                   },
                   [](const GameState& g) { EXPECT_TRUE(g.finiteBoosters.empty()); }},
        RepairCase{"BoosterWithoutAFactor",
                   [](GameState& g) {
                       // The bad booster goes in first, so the good one must move from index 1 to
                       // index 0 when it is removed. A repair that skipped an entry while erasing,
                       // or cleared the whole list, would show up here.
                       auto good = std::make_unique<FiniteBooster>();
                       good->coof = 2.0f;
                       good->duration = 60;
                       auto bad = std::make_unique<FiniteBooster>();
                       bad->coof = std::nanf("");
                       g.finiteBoosters.push_back(std::move(bad));
                       g.finiteBoosters.push_back(std::move(good));
                   },
                   [](const GameState& g) {
                       // Must stop the check on a wrong size, because the next line indexes the
                       // list.
                       ASSERT_EQ(g.finiteBoosters.size(), 1u);
                       EXPECT_EQ(g.finiteBoosters[0]->coof, 2.0f);
                   }},
        RepairCase{"UnknownQuest", [](GameState& g) { g.questState->questType = static_cast<QuestType>(99); },
                   [](const GameState& g) { EXPECT_EQ(g.questState->questType, QuestType::undefined); }},
        RepairCase{"UpgradeCounterPastFifty", [](GameState& g) { g.lineUpgradeCounter = 900; },
                   [](const GameState& g) { EXPECT_EQ(g.lineUpgradeCounter, 50); }},
        RepairCase{"RocketStageBelowFinished", [](GameState& g) { g.rocketStageCount = -7; },
                   [](const GameState& g) { EXPECT_EQ(g.rocketStageCount, 0); }},
        RepairCase{"NonZeroZeroConstant", [](GameState& g) { g.zeroLN = LargeNumber(5.0); },
                   [](const GameState& g) { EXPECT_TRUE(g.zeroLN.IsZero()); }}),
    [](const auto& p) { return std::string(p.param.name); });

// The settings set the limits: twice what they let a player reach.
TEST(SaveRepairTest, LimitsFollowTheSettingsWithAMargin) {
    GameSettings settings;
    // The highest line milestone is 400, and twice that gives the line level limit of 800 expected
    // below.
    settings.milestones = {Milestone{10, 2.0, 1, 0}, Milestone{400, 3.0, 2, 0}};
    settings.deliveryManSettings.incrementPorterMilestones = {10, 100, 500};
    const SaveLimits limits = SaveLimits::For(&settings);
    EXPECT_EQ(limits.lineLevel, 800);
    EXPECT_EQ(limits.carrierLevel, 3000);
    EXPECT_EQ(limits.deliveryMen, 8u);

    struct Case {
        // Doubles as the text looked for in the refusal reason, so it has to match the field name
        // the repair reports.
        const char* name;
        std::function<void(GameState&, int)> set;  // sets the value to limit + offset
        int limit;
    };
    // The limits are read from the computed SaveLimits and not typed in again. The two list
    // setters can only add entries, so they reach the wanted size only if the played game starts
    // at or below it.
    const Case cases[] = {
        {"levelCount", [](GameState& g, int v) { Line(g, 0).levelCount = v; }, limits.lineLevel},
        {"upgradeLevel", [](GameState& g, int v) { Line(g, 3).upgradeLevel = v; }, limits.lineLevel},
        {"porterLevel", [](GameState& g, int v) { g.porterState->porterLevel = v; }, limits.carrierLevel},
        {"deliveryManStates[1].porterLevel", [](GameState& g, int v) { Man(g, 1).porterLevel = v; },
         limits.carrierLevel},
        {"deliveryManStates",
         [](GameState& g, int v) {
             while (static_cast<int>(g.deliveryManStates->size()) < v) g.CreateNewDeliveryManState();
         },
         static_cast<int>(limits.deliveryMen)},
        {"finiteBoosters",
         [](GameState& g, int v) {
             while (static_cast<int>(g.finiteBoosters.size()) < v) {
                 auto b = std::make_unique<FiniteBooster>();
                 // Gives the booster a factor that the repair accepts, so the number of boosters
                 // is the only thing being tested.
                 b->coof = 2.0f;
                 g.finiteBoosters.push_back(std::move(b));
             }
         },
         static_cast<int>(limits.boosters)},
    };
    // Pins each limit as inclusive: a line level of 800 is accepted and 801 is refused. A fresh
    // game is made for either side, because Repair may change the one it is given.
    for (const Case& c : cases) {
        auto atLimit = test::PlayedGame();
        c.set(*atLimit, c.limit);
        // The same settings must go to Repair as went to SaveLimits::For, or the two would work
        // with different limits.
        const SaveCheck ok = SaveRepair::Repair(*atLimit, kNow, &settings);
        EXPECT_FALSE(ok.damaged) << c.name << ": " << ok.reason;

        auto beyond = test::PlayedGame();
        c.set(*beyond, c.limit + 1);
        const SaveCheck refused = SaveRepair::Repair(*beyond, kNow, &settings);
        EXPECT_TRUE(refused.damaged) << c.name;
        EXPECT_NE(refused.reason.find(c.name), std::string::npos) << refused.reason;
    }
}

// The loader refuses cash past the limit, so the game never holds more: a
// game at the top stays there and still saves a file it can load.
TEST(SaveRepairTest, CashAndRocketProgressStopAtTheLargestAmountASaveMayHold) {
    auto g = test::PlayedGame();
    g->questState->questType = QuestType::build_rocket_stage_1;
    // The amounts start just under the next magnitude. Adding 5 to 999 gives 1004, which would
    // normalise to 1.004 one step above the limit, an amount the repair refuses.
    g->playerMoney.SetValue(LargeNumber::Raw(999.0, GameState::kMaxMagnitude));
    g->buildRocketProgress.SetValue(LargeNumber::Raw(999.0, GameState::kMaxMagnitude));
    g->IncrementMoney(LargeNumber::Raw(5.0, GameState::kMaxMagnitude));
    EXPECT_EQ(g->playerMoney.Value().magnitude, GameState::kMaxMagnitude);
    EXPECT_EQ(g->buildRocketProgress.Value().magnitude, GameState::kMaxMagnitude);
    // The coefficient has grown past 999, so the increment was capped at the top and not simply
    // thrown away.
    EXPECT_GT(g->playerMoney.Value().coefficient, 999.0);
    // Puts the save time a minute before kNow, so that it is neither in the future nor too old.
    g->file_updated_time = static_cast<int32_t>(kNow - 60);
    const SaveCheck check = SaveRepair::Repair(*g, kNow);
    EXPECT_FALSE(check.damaged) << check.reason;
    // Below the top an increment is an ordinary sum.
    g->playerMoney.SetValue(LargeNumber(3.0, 5));
    g->IncrementMoney(LargeNumber(2.0, 5));
    EXPECT_EQ(g->playerMoney.Value(), LargeNumber(5.0, 5));
}

TEST(SaveRepairTest, AGameTheGameMadeNeedsNoRepair) {
    // The loop needs both entries to have one type. The unary plus turns the lambda into a plain
    // function pointer like &test::NewGame, and the lambda itself hides the parameters of
    // PlayedGame, which would otherwise be part of its pointer type.
    for (auto make : {&test::NewGame, +[] { return test::PlayedGame(); }}) {
        auto g = make();
        g->file_updated_time = static_cast<int32_t>(kNow - 60);  // stamped as every save is
        const SaveCheck check = SaveRepair::Repair(*g, kNow);
        EXPECT_FALSE(check.damaged) << check.reason;
        // front() is evaluated only when the expectation fails, which means the list has an entry.
        // On success gtest skips the streamed message, so an empty list is not touched.
        EXPECT_TRUE(check.repairs.empty()) << check.repairs.front();
    }
}

// Negative cash is mended, while NaN or infinite cash is refused. It has its own test because the
// table suite demands that the cash stays at 1.5 million.
TEST(SaveRepairTest, NegativeCashBecomesZero) {
    auto g = test::PlayedGame(-3.0, 1);
    const SaveCheck check = SaveRepair::Repair(*g, kNow);
    EXPECT_FALSE(check.damaged);
    EXPECT_TRUE(g->playerMoney.Value().IsZero());
}

TEST(SaveRepairTest, RocketStagePastTheLastOneIsTheFinishedRocket) {
    auto g = test::PlayedGame();
    GameSettings settings;
    settings.rocketStagesMilestones = {LargeNumber(1.0), LargeNumber(2.0), LargeNumber(3.0)};
    g->rocketStageCount = 2;
    // Three milestones make 0, 1 and 2 the valid stages, so the last stage must pass without any
    // entry in repairs.
    EXPECT_TRUE(SaveRepair::Repair(*g, kNow, &settings).repairs.empty());
    g->rocketStageCount = 3;
    SaveRepair::Repair(*g, kNow, &settings);
    // -1 marks the finished rocket. A stage of 3 means all three were built, so it must not be
    // pulled back to 2, which would take a finished stage away.
    EXPECT_EQ(g->rocketStageCount, -1);
}

// JSON has no infinity; a number too large for a double is a damaged file,
// never a crash.
TEST(SaveRepairTest, AnOverflowingNumberInTheDocumentIsDamage) {
    auto g = test::PlayedGame();
    std::string doc = SaveDocument::Write(*g);
    // Has to match the writer's output exactly: no spaces, and the coefficient as the first field
    // of the value. The ASSERT below stops the test if that layout changes.
    const std::string key = "\"warehousMoney\":{\"value\":{\"coefficient\":";
    const auto at = doc.find(key);
    ASSERT_NE(at, std::string::npos);
    // The coefficient's digits end at the next comma, which relies on another field following it
    // in the same object.
    const auto end = doc.find(',', at + key.size());
    // The largest double is about 1.8e308, so 1e999 is valid JSON syntax that no double can hold.
    doc.replace(at + key.size(), end - at - key.size(), "1e999");
    // The altered text is enciphered again with the right pass phrase, so deciphering succeeds and
    // the number is what makes decoding fail.
    const DecodedSave decoded =
        LocalSaveController::Decode(StringCipher::Encrypt(doc, test::kTestPassPhrase), test::kTestPassPhrase, kNow);
    EXPECT_EQ(decoded.status, DecodedSave::Status::Damaged);
    EXPECT_NE(decoded.error.find("1e999"), std::string::npos) << decoded.error;
}

}  // namespace
}  // namespace rf
