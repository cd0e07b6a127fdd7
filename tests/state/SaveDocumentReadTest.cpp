/*
 * Feeds hand-written JSON to SaveDocument::Read and pins down what it accepts, what it fills in
 * and what it refuses. The accepting tests go through ReadOk, which unwraps the LoadResult into a
 * GameState whose fields they then inspect. The refusals are rows of one parameterised table,
 * which call Read directly and check the start of its message. Read is lenient about absent keys,
 * although LocalSaveController::DecodeDocument calls a document that lacks one damaged, so the two
 * must not be confused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/TestNames.h"
#include "state/SaveDocument.h"

namespace rf {
namespace {

// The checks in here are EXPECTs because a gtest ASSERT may only stand in a function returning
// void, and this one returns the state.
GameState ReadOk(const std::string& json) {
    LoadResult r = SaveDocument::Read(json);
    EXPECT_TRUE(r.Ok()) << json << ": " << r.error;
    EXPECT_TRUE(r.error.empty());
    // A failed read has a null state, so it is dereferenced only on success. The default GameState
    // lets the calling test run on and report instead of crashing.
    GameState g = r.Ok() ? std::move(*r.state) : GameState{};
    return g;
}

// Absence has three forms: a null pointer for a single record, an optional without a value for the
// lines and delivery men, and a plain empty vector for the boosters. Code that uses a loaded state
// has to test for the right one before it dereferences.
TEST(SaveDocumentRead, EmptyObjectGivesAnEmptyStateWithEveryRecordAbsent) {
    const GameState g = ReadOk("{}");
    EXPECT_EQ(g.gameKey, "");
    EXPECT_TRUE(g.Money().IsZero());
    EXPECT_EQ(g.porterState, nullptr);
    EXPECT_FALSE(g.catwalkStates.has_value());
    EXPECT_FALSE(g.deliveryManStates.has_value());
    EXPECT_EQ(g.DeliveryState, nullptr);
    EXPECT_EQ(g.questState, nullptr);
    EXPECT_TRUE(g.finiteBoosters.empty());
    EXPECT_EQ(g.file_updated_time, 0);
    EXPECT_EQ(g.rocketStageCount, 0);
}

// A key that is present creates its record even when the object is empty, so "questState":{} gives
// a non-null record. Fields left out keep the record's own defaults, and those are not all zero:
// the booster that gives only coof has 300 as its timeLeft. The second line gives a magnitude and
// no coefficient, and comes back as 0.0 at 2, not reduced to a plain zero.
TEST(SaveDocumentRead, MissingKeysKeepTheDefaultsOfTheRecord) {
    const GameState g =
        ReadOk(R"({"porterState":{"id":3},"playerMoney":{},"finiteBoosters":[{"coof":1.5}],)"
               R"("catwalkStates":[{"id":0},{"catwalkMoney":{"value":{"magnitude":2}}}],"questState":{}})");
    ASSERT_NE(g.porterState, nullptr);
    EXPECT_EQ(g.porterState->id, 3);
    EXPECT_EQ(g.porterState->porterLevel, 0);
    EXPECT_FALSE(g.porterState->isDeliveryMan);
    EXPECT_TRUE(g.Money().IsZero());
    ASSERT_EQ(g.finiteBoosters.size(), 1u);
    EXPECT_EQ(g.finiteBoosters[0]->coof, 1.5f);
    EXPECT_EQ(g.finiteBoosters[0]->timeLeft.Value(), 300);
    EXPECT_EQ(g.finiteBoosters[0]->description, "");
    ASSERT_TRUE(g.catwalkStates.has_value());
    ASSERT_EQ(g.catwalkStates->size(), 2u);
    EXPECT_EQ((*g.catwalkStates)[1]->catwalkMoney.Value().coefficient, 0.0);
    EXPECT_EQ((*g.catwalkStates)[1]->catwalkMoney.Value().magnitude, 2);
    ASSERT_NE(g.questState, nullptr);
    EXPECT_EQ(g.questState->questType, QuestType::undefined);
}

TEST(SaveDocumentRead, NullRecordsAndEmptyLineOrCarrierListsCountAsAbsent) {
    // An absent list is written as []; reading it back as absent lets the
    // pipeline's validation create the lines and the first delivery man.
    const GameState g = ReadOk(R"({"porterState":null,"DeliveryState":null,"questState":null,)"
                               R"("catwalkStates":[],"deliveryManStates":[],"finiteBoosters":[]})");
    // Null means absent for a whole record. Inside a record it is a wrong type, as the
    // DescriptionNull and QuestTypeNull rows below show.
    EXPECT_EQ(g.porterState, nullptr);
    EXPECT_EQ(g.DeliveryState, nullptr);
    EXPECT_EQ(g.questState, nullptr);
    EXPECT_FALSE(g.catwalkStates.has_value());
    EXPECT_FALSE(g.deliveryManStates.has_value());
    EXPECT_TRUE(g.finiteBoosters.empty());
}

// Some of these values would be wrong types if they were looked at: adsCounter holds a text, yet
// the read succeeds and the counter stays 0. Unknown keys stand both before and after known ones,
// so skipping one must not lose its neighbour, such as the id that follows "bar".
TEST(SaveDocumentRead, UnknownKeysAreIgnoredAtEveryLevel) {
    const GameState g = ReadOk(R"({"version":7,"porterState":{"bar":[1,{"x":null}],"id":2},)"
                               R"("playerMoney":{"value":{"coefficient":5.0,"magnitude":1,"extra":true},"hasValue":1},)"
                               R"("SpecialRoll":{"type":"golden"},"adsCounter":"many"})");
    ASSERT_NE(g.porterState, nullptr);
    EXPECT_EQ(g.porterState->id, 2);
    EXPECT_EQ(g.Money(), LargeNumber(5, 1));
    EXPECT_EQ(g.SpecialRoll, nullptr);  // never read from a file
    EXPECT_EQ(g.adsCounter, 0);
}

TEST(SaveDocumentRead, IntegersAtTheEdgesOfTheirRangesAreAccepted) {
    const GameState g =
        ReadOk(R"({"file_updated_time":-2147483648,"rocketStageCount":2147483647,"lineUpgradeCounter":5.0,)"
               R"("finiteBoosters":[{"startTime":-9223372036854775808,"duration":9223372036854775807,"cost":-0.0}]})");
    EXPECT_EQ(g.file_updated_time, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(g.rocketStageCount, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(g.lineUpgradeCounter, 5);
    ASSERT_EQ(g.finiteBoosters.size(), 1u);
    EXPECT_EQ(g.finiteBoosters[0]->startTime, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(g.finiteBoosters[0]->duration, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(g.finiteBoosters[0]->cost, 0);
}

// 1500.0 at -1 is neither normalised nor refused here. Judging amounts is left to SaveRepair,
// which for example turns a stock of 2500 at 1 into 2.5 at 2.
TEST(SaveDocumentRead, AmountsAreTakenAsStored) {
    const GameState g = ReadOk(R"({"zeroLN":{"coefficient":1500.0,"magnitude":-1}})");
    EXPECT_EQ(g.zeroLN.coefficient, 1500.0);
    EXPECT_EQ(g.zeroLN.magnitude, -1);
}

// One refused document. The name goes into the name of the generated test, so it must be unique in
// the table and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;  // expected start of the message
};

class BadDocument : public ::testing::TestWithParam<BadCase> {};

// rfind from position 0 can match only at the very start, so a result of 0 means the message
// begins with the expected text. The state must be null as well, so that no half-read game gets
// out.
TEST_P(BadDocument, IsRefusedWithAnErrorNamingWhatIsWrong) {
    const LoadResult r = SaveDocument::Read(GetParam().json);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.state, nullptr);
    EXPECT_EQ(r.error.rfind(GetParam().error, 0), 0u) << r.error;
}

// The rows mark the borders between the kinds of refusal. 1e999 is too large for a double and
// fails as "not JSON", before a field is named; 1e39 is a sound double but above the largest
// float, about 3.4e38, so its field is named. 1e10 is a whole number in exponent form and
// therefore out of range, while 1.5 is not an integer. Positions in a path count from 0, so the
// fourth line is catwalkStates[3].
INSTANTIATE_TEST_SUITE_P(
    SaveDocumentRead, BadDocument,
    ::testing::Values(
        BadCase{"Empty", "", "not JSON: "}, BadCase{"NotJson", "not a save", "not JSON: "},
        BadCase{"CoefficientBeyondADouble", R"({"playerMoney":{"value":{"coefficient":1e999,"magnitude":0}}})",
                "not JSON: "},
        BadCase{"CutShort", R"({"gameKey":"k")", "not JSON: "},
        BadCase{"NotUtf8", "{\"gameKey\":\"\xFF\"}", "not JSON: "},
        BadCase{"TopLevelList", "[]", "wrong type at the top level: expected an object, found array"},
        BadCase{"LevelCountAsText", R"({"catwalkStates":[{},{},{},{"levelCount":"3"}]})",
                R"(wrong type at "catwalkStates[3].levelCount": expected an integer, found string)"},
        BadCase{"LevelCountAboveInt32", R"({"catwalkStates":[{"levelCount":3000000000}]})",
                R"(value out of range at "catwalkStates[0].levelCount": 3000000000 does not fit a 32-bit integer)"},
        BadCase{"LevelCountBelowInt32", R"({"catwalkStates":[{"levelCount":-2147483649}]})",
                R"(value out of range at "catwalkStates[0].levelCount")"},
        BadCase{"LevelCountFraction", R"({"catwalkStates":[{"levelCount":1.5}]})",
                R"(not an integer at "catwalkStates[0].levelCount": 1.5)"},
        BadCase{"LevelCountInExponentForm", R"({"catwalkStates":[{"levelCount":1e10}]})",
                R"(value out of range at "catwalkStates[0].levelCount")"},
        BadCase{"CoefficientAsText", R"({"catwalkStates":[{"catwalkMoney":{"value":{"coefficient":"1"}}}]})",
                R"(wrong type at "catwalkStates[0].catwalkMoney.value.coefficient": expected a number)"},
        BadCase{"LinesAsObject", R"({"catwalkStates":{}})",
                R"(wrong type at "catwalkStates": expected a list, found object)"},
        BadCase{"DeliveryManAsNumber", R"({"deliveryManStates":[5]})",
                R"(wrong type at "deliveryManStates[0]": expected an object)"},
        BadCase{"AutoFlagAsNumber", R"({"porterState":{"is_auto":1}})",
                R"(wrong type at "porterState.is_auto": expected true or false)"},
        BadCase{"DistanceAsNumber", R"({"porterState":{"progressDistance":0.5}})",
                R"(wrong type at "porterState.progressDistance": expected an object, found number)"},
        BadCase{"SimulatedTimeBeyondAFloat", R"({"porterState":{"simulatedTime":{"value":1e39}}})",
                R"(value out of range at "porterState.simulatedTime.value": )"},
        BadCase{"MagnitudeFraction", R"({"playerMoney":{"value":{"coefficient":1.0,"magnitude":0.5}}})",
                R"(not an integer at "playerMoney.value.magnitude")"},
        BadCase{"StartTimeAboveInt64", R"({"finiteBoosters":[{"startTime":9223372036854775808}]})",
                R"(value out of range at "finiteBoosters[0].startTime": 9223372036854775808 does not fit a 64-bit)"},
        BadCase{"DurationBeyondInt64", R"({"finiteBoosters":[{"duration":1e19}]})",
                R"(value out of range at "finiteBoosters[0].duration")"},
        BadCase{"TimeLeftAsText", R"({"finiteBoosters":[{"timeLeft":{"value":"soon"}}]})",
                R"(wrong type at "finiteBoosters[0].timeLeft.value": expected an integer)"},
        BadCase{"DescriptionNull", R"({"finiteBoosters":[{"description":null}]})",
                R"(wrong type at "finiteBoosters[0].description": expected a text, found null)"},
        BadCase{"QuestTypeNull", R"({"questState":{"questType":null}})", R"(wrong type at "questState.questType")"},
        BadCase{"QuestTypeAsText", R"({"questState":{"questType":"build_rocket_stage_1"}})",
                R"(wrong type at "questState.questType")"},
        BadCase{"GameKeyAsNumber", R"({"gameKey":5})", R"(wrong type at "gameKey": expected a text, found number)"},
        BadCase{"DeliveryStateAsText", R"({"DeliveryState":"x"})",
                R"(wrong type at "DeliveryState": expected an object, found string)"},
        BadCase{"UpdatedTimeAsBoolean", R"({"file_updated_time":true})",
                R"(wrong type at "file_updated_time": expected an integer, found boolean)"}),
    testing::ByName{});

}  // namespace
}  // namespace rf
