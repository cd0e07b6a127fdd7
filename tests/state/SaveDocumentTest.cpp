/*
 * Pins down the text SaveDocument::Write produces and checks that SaveDocument::Read brings the
 * same game back. SmallState is compared with a literal document, an empty GameState shows what is
 * written for missing records, and NaN and infinity must come out as zero. WrittenFloat cuts a
 * single number out of a document, so that floats can be checked by spelling and, over thousands
 * of random bit patterns, by value. FullState goes through Write and Read and is compared field by
 * field with bit-exact helpers, then written once more to show that the text is stable.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "common/Amounts.h"
#include "common/TestNames.h"
#include "state/SaveDocument.h"

namespace rf {
namespace {

using test::K;
using test::M;

// A small game with every record present and every persisted field set;
// non-persisted fields are set too, to show they stay out of the file.
std::unique_ptr<GameState> SmallState() {
    auto g = std::make_unique<GameState>();
    g->gameKey = "k1";
    g->playerMoney.SetValue(LargeNumber(20.0));
    // K gives magnitude 1 and M magnitude 2, as the expected document shows: K(1.5) is written as
    // coefficient 1.5, magnitude 1, and M(2.25) below as 2.25, magnitude 2.
    g->buildRocketProgress.SetValue(K(1.5));

    g->porterState = std::make_unique<PorterState>();
    g->porterState->porterLevel = 1;
    // Must be written as 0.1; widened to a double first, it would come out as 0.10000000149011612.
    g->porterState->progressDistance.SetValue(0.1f);
    g->porterState->is_auto = true;
    g->porterState->startTimeDelay = 0.5f;
    // A callback has no place in the document. It is set here so that the test of non-persisted
    // fields can show it is empty after loading.
    g->porterState->OnFinishCycle = [] {};

    g->catwalkStates.emplace();
    auto line = std::make_unique<CatwalkState>();
    line->catwalkMoney.SetValue(M(2.25));
    line->upgradeLevel = 3;
    line->levelCount = 1;
    line->started_at = 1700000000;
    line->is_active = true;
    line->lastSaveTime = 1700000100;
    g->catwalkStates->push_back(std::move(line));

    g->deliveryManStates.emplace();
    auto man = std::make_unique<PorterState>();
    man->porterLevel = 2;
    man->isDeliveryMan = true;
    man->progressDistance.SetValue(0.75f);
    man->simulatedTime.SetValue(12.5f);
    man->offlineCapacitor = K(7);
    g->deliveryManStates->push_back(std::move(man));

    g->DeliveryState = std::make_unique<DeliveryState>();
    g->DeliveryState->warehousMoney.SetValue(K(5));
    g->file_updated_time = 1700000100;

    auto booster = std::make_unique<FiniteBooster>();
    booster->id = -2;
    booster->coof = 2.0f;
    booster->startTime = 1700000000;
    booster->duration = 7200;
    booster->count = 1;
    // The quotes have to be escaped in the document, where the text stands as ads \"x\".
    booster->description = "ads \"x\"";
    // Agrees with the other times: 7200 of duration less the 100 between startTime and
    // file_updated_time.
    booster->timeLeft.SetValue(7100);
    g->finiteBoosters.push_back(std::move(booster));

    g->questState = std::make_unique<QuestState>();
    g->questState->isLnTarget = true;
    g->questState->lnTargetAmount = M(1);
    g->questState->lnCurrentAmount = K(1.5);
    g->questState->questType = QuestType::build_rocket_stage_1;
    // Differs from currentAmount, which stays 0, so a writer that took this value by mistake would
    // put 7 into the document.
    g->questState->currentAmountR.SetValue(7);

    g->lineUpgradeCounter = 4;
    g->shopUpgradeCounter = 50;
    g->rocketStageCount = -1;

    // The expected document has no key for the fields from here on. Their values all differ from
    // the defaults, or the check after loading would prove nothing.
    g->adsBoosterTimeLeft.SetValue(99);
    g->adsCounter = 3;
    g->firstLineRollCounter = 2;
    g->removeSpecialRollByClick = true;
    g->SpecialRoll = std::make_unique<SpecialRoll>();
    g->SpecialRollEffect = std::make_unique<SpecialRollEffect>();
    return g;
}

// The comparison covers the order of the keys and the absence of spaces as well as the values.
// Coefficients and floats keep a decimal part even when whole (20.0), while integers have none.
// Fields that SmallState leaves alone, such as cost and liftUpgradeCounter, still appear with
// their defaults.
TEST(SaveDocumentWrite, SmallStateGivesTheExactDocument) {
    const std::string expected =
        R"({"gameKey":"k1",)"
        R"("playerMoney":{"value":{"coefficient":20.0,"magnitude":0}},)"
        R"("buildRocketProgress":{"value":{"coefficient":1.5,"magnitude":1}},)"
        R"("porterState":{"porterMoney":{"value":{"coefficient":0.0,"magnitude":0}},"porterLevel":1,)"
        R"("isDeliveryMan":false,"progressDistance":{"value":0.1},"zeroLN":{"coefficient":0.0,"magnitude":0},)"
        R"("is_auto":true,"startTimeDelay":0.5,"id":0,"simulatedTime":{"value":0.0},)"
        R"("offlineCapacitor":{"coefficient":0.0,"magnitude":0}},)"
        R"("catwalkStates":[{"catwalkMoney":{"value":{"coefficient":2.25,"magnitude":2}},"upgradeLevel":3,)"
        R"("levelCount":1,"started_at":1700000000,"is_auto":false,"id":0,"is_active":true,)"
        R"("prestige":{"coefficient":0.0,"magnitude":0},"lastSaveTime":1700000100,)"
        R"("zeroLN":{"coefficient":0.0,"magnitude":0}}],)"
        R"("deliveryManStates":[{"porterMoney":{"value":{"coefficient":0.0,"magnitude":0}},"porterLevel":2,)"
        R"("isDeliveryMan":true,"progressDistance":{"value":0.75},"zeroLN":{"coefficient":0.0,"magnitude":0},)"
        R"("is_auto":false,"startTimeDelay":0.0,"id":0,"simulatedTime":{"value":12.5},)"
        R"("offlineCapacitor":{"coefficient":7.0,"magnitude":1}}],)"
        R"("DeliveryState":{"warehousMoney":{"value":{"coefficient":5.0,"magnitude":1}},)"
        R"("zeroLN":{"coefficient":0.0,"magnitude":0}},)"
        R"("file_updated_time":1700000100,)"
        R"("finiteBoosters":[{"id":-2,"coof":2.0,"startTime":1700000000,"duration":7200,"cost":0,"count":1,)"
        R"("description":"ads \"x\"","timeLeft":{"value":7100}}],)"
        R"("zeroLN":{"coefficient":0.0,"magnitude":0},)"
        R"("questState":{"targetAmount":0,"currentAmount":0,"isLnTarget":true,)"
        R"("lnTargetAmount":{"coefficient":1.0,"magnitude":2},"lnCurrentAmount":{"coefficient":1.5,"magnitude":1},)"
        R"("questType":13},)"
        R"("lineUpgradeCounter":4,"liftUpgradeCounter":0,"shopUpgradeCounter":50,"rocketStageCount":-1})";
    EXPECT_EQ(SaveDocument::Write(*SmallState()), expected);
}

// A GameState{} has no porterState, DeliveryState or questState, yet their keys are written in
// full, because loading treats a document that lacks a key as damaged. After a load a missing
// record therefore can't be told from one at its defaults.
TEST(SaveDocumentWrite, AbsentRecordsAreWrittenAtDefaultsAndAbsentListsAsEmpty) {
    const std::string expected =
        R"({"gameKey":"",)"
        R"("playerMoney":{"value":{"coefficient":0.0,"magnitude":0}},)"
        R"("buildRocketProgress":{"value":{"coefficient":0.0,"magnitude":0}},)"
        R"("porterState":{"porterMoney":{"value":{"coefficient":0.0,"magnitude":0}},"porterLevel":0,)"
        R"("isDeliveryMan":false,"progressDistance":{"value":0.0},"zeroLN":{"coefficient":0.0,"magnitude":0},)"
        R"("is_auto":false,"startTimeDelay":0.0,"id":0,"simulatedTime":{"value":0.0},)"
        R"("offlineCapacitor":{"coefficient":0.0,"magnitude":0}},)"
        R"("catwalkStates":[],"deliveryManStates":[],)"
        R"("DeliveryState":{"warehousMoney":{"value":{"coefficient":0.0,"magnitude":0}},)"
        R"("zeroLN":{"coefficient":0.0,"magnitude":0}},)"
        R"("file_updated_time":0,"finiteBoosters":[],"zeroLN":{"coefficient":0.0,"magnitude":0},)"
        R"("questState":{"targetAmount":0,"currentAmount":0,"isLnTarget":false,)"
        R"("lnTargetAmount":{"coefficient":0.0,"magnitude":0},"lnCurrentAmount":{"coefficient":0.0,"magnitude":0},)"
        R"("questType":0},)"
        R"("lineUpgradeCounter":0,"liftUpgradeCounter":0,"shopUpgradeCounter":0,"rocketStageCount":0})";
    EXPECT_EQ(SaveDocument::Write(GameState{}), expected);
}

// JSON has no token for NaN or infinity, so writing one would make the document unreadable. For a
// LargeNumber the whole value is reset: NaN with magnitude 3 is expected as coefficient 0.0 and
// magnitude 0.
TEST(SaveDocumentWrite, NonFiniteNumbersAreWrittenAsZeroSoTheSaveStaysReadable) {
    GameState g;
    g.playerMoney.SetValue(LargeNumber::Raw(std::nan(""), 3));
    // startTimeDelay belongs to this record, so the record must exist before the infinity can be
    // stored.
    g.porterState = std::make_unique<PorterState>();
    g.porterState->startTimeDelay = INFINITY;
    const std::string text = SaveDocument::Write(g);
    EXPECT_NE(text.find(R"("playerMoney":{"value":{"coefficient":0.0,"magnitude":0}})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("startTimeDelay":0.0,)"), std::string::npos) << text;
    // The replaced values must also parse, since a save that is written but cannot be read is
    // lost.
    EXPECT_TRUE(SaveDocument::Read(text).Ok());
}

// Text of the value written for startTimeDelay.
std::string WrittenFloat(float f) {
    GameState g;
    // The only porter in this game: no delivery men are added, so the key searched for below
    // occurs once in the document.
    g.porterState = std::make_unique<PorterState>();
    g.porterState->startTimeDelay = f;
    const std::string text = SaveDocument::Write(g);
    const std::string key = R"("startTimeDelay":)";
    const auto from = text.find(key) + key.size();
    // The value ends at the comma before the next key, "id": from "startTimeDelay":0.5,"id":0 this
    // returns 0.5. If startTimeDelay became the last key of its record, the closing brace would be
    // taken along.
    return text.substr(from, text.find(',', from) - from);
}

// A float and the exact text expected for it.
struct FloatCase {
    float value;
    const char* text;
};

// Carries one FloatCase to each run of the test below; it needs no set-up of its own.
class FloatText : public ::testing::TestWithParam<FloatCase> {};

// A float must get the fewest digits that identify it as a float, not as a double: 0.1f is "0.1"
// and not "0.10000000149011612".
TEST_P(FloatText, FloatsAreWrittenInTheirOwnShortestForm) {
    EXPECT_EQ(WrittenFloat(GetParam().value), GetParam().text);
}

// The values include a whole number, which keeps its ".0", 16777216 (2^24, up to which a float
// holds every integer) and a small number whose exponent takes two digits. The last argument turns
// each text into a test name, as dots and minus signs are not allowed there; the texts must differ
// so that the names do.
INSTANTIATE_TEST_SUITE_P(SaveDocumentWrite, FloatText,
                         ::testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{0.3f, "0.3"}, FloatCase{1.0f, "1.0"},
                                           FloatCase{2.5f, "2.5"}, FloatCase{123.456f, "123.456"},
                                           FloatCase{-0.7f, "-0.7"}, FloatCase{16777216.0f, "16777216.0"},
                                           FloatCase{1e-7f, "1e-07"}),
                         [](const auto& p) { return testing::SpelledName(p.param.text); });

TEST(SaveDocumentRoundTrip, EveryFiniteFloatComesBackBitForBit) {
    // The fixed seed makes a failure repeat with the same numbers.
    std::mt19937 rng(12345);
    for (int i = 0; i < 5000; ++i) {
        // Reads 32 random bits as a float, so that denormals, both signs and the whole range of
        // exponents can come up, which a draw from a numeric interval would hardly reach.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // About one pattern in 256 has an exponent of all ones, meaning infinity or NaN; of 5000
        // draws roughly 20 are skipped. Those are written as zero and could not come back.
        if (!std::isfinite(f)) {
            continue;
        }
        const std::string token = WrittenFloat(f);
        // The token names the same decimal as the float's shortest form.
        char shortest[32];
        // Without a precision, to_chars gives the shortest digits that restore the float. It adds
        // no terminating NUL, so the end pointer must be kept.
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, f).ptr;
        // Compares values and not texts, as the spellings may differ: the document has 16777216.0
        // where to_chars gives 16777216. Parsing as doubles is what makes the check strict, since
        // superfluous digits such as 0.10000000149011612 would equal 0.1 if both were read as
        // floats.
        double fromToken = 0.0, fromShortest = 0.0;
        std::from_chars(token.data(), token.data() + token.size(), fromToken);
        std::from_chars(shortest, end, fromShortest);
        ASSERT_EQ(fromToken, fromShortest) << token << " vs " << std::string(shortest, end);

        GameState g;
        g.porterState = std::make_unique<PorterState>();
        g.porterState->startTimeDelay = f;
        const LoadResult back = SaveDocument::Read(SaveDocument::Write(g));
        ASSERT_TRUE(back.Ok()) << back.error;
        // Comparing bits tells -0.0 from 0.0, which == does not. ASSERT stops at the first bad
        // value instead of reporting thousands.
        ASSERT_EQ(std::bit_cast<uint32_t>(back.state->porterState->startTimeDelay), std::bit_cast<uint32_t>(f))
            << token;
    }
}

// A late game: 31 lines, several delivery men and boosters, awkward numbers.
std::unique_ptr<GameState> FullState() {
    auto g = std::make_unique<GameState>();
    // Holds an accented letter as two UTF-8 bytes, which must come back unchanged.
    g->gameKey = "game-\xC3\xA9-42";
    g->playerMoney.SetValue(LargeNumber(1.0 / 3.0, 5));
    g->buildRocketProgress.SetValue(LargeNumber::Raw(999.999999, 4));
    g->porterState = std::make_unique<PorterState>();
    g->porterState->porterMoney.SetValue(K(12.345678901234));
    g->porterState->porterLevel = 800;
    g->porterState->progressDistance.SetValue(3.3333333f);
    g->porterState->zeroLN = LargeNumber{};
    g->porterState->is_auto = true;
    g->porterState->startTimeDelay = 0.25f;
    g->porterState->simulatedTime.SetValue(86399.9f);
    g->porterState->offlineCapacitor = LargeNumber(7.7, 9);

    g->catwalkStates.emplace();
    for (int i = 0; i < 31; ++i) {
        auto c = std::make_unique<CatwalkState>();
        c->catwalkMoney.SetValue(LargeNumber(1.0 + i * 0.123456789, i % 7));
        c->upgradeLevel = i * 3;
        c->levelCount = i == 0 ? 1 : i * 17;
        c->started_at = 1700000000 + i;
        c->is_auto = i % 2 == 1;
        c->id = i;
        c->is_active = i < 12;
        c->prestige = LargeNumber(0.1 * (i + 1), i / 3);
        c->lastSaveTime = 1700000500;
        g->catwalkStates->push_back(std::move(c));
    }
    g->deliveryManStates.emplace();
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<PorterState>();
        p->porterMoney.SetValue(LargeNumber(0.3 + i, 2));
        p->porterLevel = 40 + i;
        p->isDeliveryMan = true;
        p->progressDistance.SetValue(0.1f * static_cast<float>(i));
        p->is_auto = i != 1;
        p->startTimeDelay = 1.0f / 3.0f;
        p->id = i;
        // Negative zero has to keep its sign through the text; only the bit comparison in
        // ExpectSameFloat notices if it is lost.
        p->simulatedTime.SetValue(-0.0f);
        p->offlineCapacitor = LargeNumber(2.0 / 7.0, 3);
        g->deliveryManStates->push_back(std::move(p));
    }
    g->DeliveryState = std::make_unique<DeliveryState>();
    g->DeliveryState->warehousMoney.SetValue(LargeNumber(123.456789, 6));
    // The largest 32-bit signed value, one step short of overflow.
    g->file_updated_time = 2147483647;
    for (int i = 0; i < 2; ++i) {
        auto b = std::make_unique<FiniteBooster>();
        b->id = i == 0 ? -2 : 1;
        b->coof = i == 0 ? 2.0f : 1.1f;
        // Does not fit 32 bits, so a reader that narrowed startTime would fail here.
        b->startTime = 9000000000LL + i;
        b->duration = 7200 * (i + 1);
        b->cost = 50 * i;
        b->count = i + 1;
        // One empty text and one with a newline and a backslash, both of which must be escaped and
        // then restored.
        b->description = i == 0 ? "" : "line\nbreak \\ slash";
        // Gives -5 and -4: a time left below zero is kept as it is and not raised to zero.
        b->timeLeft.SetValue(-5 + i);
        g->finiteBoosters.push_back(std::move(b));
    }
    g->zeroLN = LargeNumber{};
    g->questState = std::make_unique<QuestState>();
    g->questState->targetAmount = 2000;
    g->questState->currentAmount = 1999;
    g->questState->isLnTarget = true;
    g->questState->lnTargetAmount = LargeNumber(5, 4);
    g->questState->lnCurrentAmount = LargeNumber(4.99999, 4);
    g->questState->questType = QuestType::build_rocket_stage_5;
    g->lineUpgradeCounter = 50;
    g->liftUpgradeCounter = 17;
    g->shopUpgradeCounter = 1;
    g->rocketStageCount = -1;
    return g;
}

// Bit-exact: equality of LargeNumber tolerates three decimals, a save must not.
void ExpectSameLN(const LargeNumber& a, const LargeNumber& b) {
    // Plain == on the doubles with no tolerance. A NaN coefficient would fail even against itself,
    // so the games compared here hold finite amounts.
    EXPECT_EQ(a.coefficient, b.coefficient);
    EXPECT_EQ(a.magnitude, b.magnitude);
}

void ExpectSameFloat(float a, float b) {
    // Two floats count as the same only if all 32 bits agree, so 0.0 and -0.0 differ. On failure
    // the message shows the bit patterns as integers.
    EXPECT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b));
}

// Compares the ten fields a porter has in the document; the porter and the delivery men share this
// check. A newly saved field must be added here as well. EXPECT is used throughout, so one
// difference doesn't hide the next.
void ExpectSamePorter(const PorterState& a, const PorterState& b) {
    ExpectSameLN(a.porterMoney.Value(), b.porterMoney.Value());
    EXPECT_EQ(a.porterLevel, b.porterLevel);
    EXPECT_EQ(a.isDeliveryMan, b.isDeliveryMan);
    ExpectSameFloat(a.progressDistance.Value(), b.progressDistance.Value());
    ExpectSameLN(a.zeroLN, b.zeroLN);
    EXPECT_EQ(a.is_auto, b.is_auto);
    ExpectSameFloat(a.startTimeDelay, b.startTimeDelay);
    EXPECT_EQ(a.id, b.id);
    ExpectSameFloat(a.simulatedTime.Value(), b.simulatedTime.Value());
    ExpectSameLN(a.offlineCapacitor, b.offlineCapacitor);
}

TEST(SaveDocumentRoundTrip, FullStateComesBackFieldForField) {
    const auto original = FullState();
    const std::string text = SaveDocument::Write(*original);
    const LoadResult loaded = SaveDocument::Read(text);
    // Has to pass before the state is dereferenced, and prints the reader's error if it doesn't.
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // Refers into loaded, which must stay alive for the rest of the test.
    const GameState& g = *loaded.state;

    EXPECT_EQ(g.gameKey, original->gameKey);
    ExpectSameLN(g.playerMoney.Value(), original->playerMoney.Value());
    ExpectSameLN(g.buildRocketProgress.Value(), original->buildRocketProgress.Value());
    ASSERT_NE(g.porterState, nullptr);
    ExpectSamePorter(*g.porterState, *original->porterState);

    ASSERT_TRUE(g.catwalkStates.has_value());
    // The sizes are asserted, not just expected, because the loops index both lists up to these
    // fixed counts.
    ASSERT_EQ(g.catwalkStates->size(), 31u);
    for (std::size_t i = 0; i < 31; ++i) {
        // Adds the index to each failure message, since the helpers' own messages don't tell which
        // element was being compared.
        SCOPED_TRACE(i);
        const CatwalkState& a = *(*g.catwalkStates)[i];
        const CatwalkState& b = *(*original->catwalkStates)[i];
        ExpectSameLN(a.catwalkMoney.Value(), b.catwalkMoney.Value());
        EXPECT_EQ(a.upgradeLevel, b.upgradeLevel);
        EXPECT_EQ(a.levelCount, b.levelCount);
        EXPECT_EQ(a.started_at, b.started_at);
        EXPECT_EQ(a.is_auto, b.is_auto);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.is_active, b.is_active);
        ExpectSameLN(a.prestige, b.prestige);
        EXPECT_EQ(a.lastSaveTime, b.lastSaveTime);
        ExpectSameLN(a.zeroLN, b.zeroLN);
    }
    ASSERT_TRUE(g.deliveryManStates.has_value());
    ASSERT_EQ(g.deliveryManStates->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSamePorter(*(*g.deliveryManStates)[i], *(*original->deliveryManStates)[i]);
    }
    ASSERT_NE(g.DeliveryState, nullptr);
    ExpectSameLN(g.DeliveryState->warehousMoney.Value(), original->DeliveryState->warehousMoney.Value());
    EXPECT_EQ(g.file_updated_time, original->file_updated_time);
    ASSERT_EQ(g.finiteBoosters.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const FiniteBooster& a = *g.finiteBoosters[i];
        const FiniteBooster& b = *original->finiteBoosters[i];
        EXPECT_EQ(a.id, b.id);
        ExpectSameFloat(a.coof, b.coof);
        EXPECT_EQ(a.startTime, b.startTime);
        EXPECT_EQ(a.duration, b.duration);
        EXPECT_EQ(a.cost, b.cost);
        EXPECT_EQ(a.count, b.count);
        EXPECT_EQ(a.description, b.description);
        EXPECT_EQ(a.timeLeft.Value(), b.timeLeft.Value());
    }
    ASSERT_NE(g.questState, nullptr);
    EXPECT_EQ(g.questState->targetAmount, 2000);
    EXPECT_EQ(g.questState->currentAmount, 1999);
    EXPECT_TRUE(g.questState->isLnTarget);
    ExpectSameLN(g.questState->lnTargetAmount, original->questState->lnTargetAmount);
    ExpectSameLN(g.questState->lnCurrentAmount, original->questState->lnCurrentAmount);
    EXPECT_EQ(g.questState->questType, QuestType::build_rocket_stage_5);
    EXPECT_EQ(g.lineUpgradeCounter, 50);
    EXPECT_EQ(g.liftUpgradeCounter, 17);
    EXPECT_EQ(g.shopUpgradeCounter, 1);
    EXPECT_EQ(g.rocketStageCount, -1);

    // And writing what was read gives the same document.
    EXPECT_EQ(SaveDocument::Write(g), text);
}

TEST(SaveDocumentRoundTrip, NonPersistedFieldsStartAtTheirDefaults) {
    // SmallState gives the fields checked below other values, such as 99 for adsBoosterTimeLeft
    // and 3 for adsCounter, so finding defaults shows that they did not travel through the
    // document.
    const LoadResult loaded = SaveDocument::Read(SaveDocument::Write(*SmallState()));
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const GameState& g = *loaded.state;
    EXPECT_EQ(g.adsBoosterTimeLeft.Value(), 0);
    EXPECT_EQ(g.adsCounter, 0);
    EXPECT_EQ(g.firstLineRollCounter, 0);
    EXPECT_FALSE(g.removeSpecialRollByClick);
    EXPECT_EQ(g.SpecialRoll, nullptr);
    EXPECT_EQ(g.SpecialRollEffect, nullptr);
    // The quest record itself is saved, but this field is not: the 7 set in SmallState comes back
    // as 0.
    EXPECT_EQ(g.questState->currentAmountR.Value(), 0);
    EXPECT_FALSE(g.porterState->OnFinishCycle);
    // A booster that has just been read is not ticking, although its saved timeLeft is 7100.
    EXPECT_FALSE(g.finiteBoosters[0]->IsTicking());
}

}  // namespace
}  // namespace rf
