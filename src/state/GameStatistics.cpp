/*
 * Turns a game's statistics into JSON text and back. ToJson and FromJson must agree on the key
 * names, since nothing else ties them together. Reading goes through the RecordJson helpers, with
 * thin wrappers here that supply the record's name for error messages. FromJson fills a fresh
 * object and returns it only once the whole text has been read, so a failure leaves no half-filled
 * result.
 */
#include "state/GameStatistics.h"

#include <stdexcept>

#include "state/RecordJson.h"

namespace rf {

namespace {

using RecordJson::Amount;
using Json = RecordJson::Json;
constexpr const char* kRecord = "statistics";
// More stages than any rocket has.
constexpr double kMaxStage = 100;

LargeNumber ReadAmount(const Json& doc, const char* key) {
    return RecordJson::ReadAmount(kRecord, doc, key);
}

template <typename T>
T ReadNumber(const Json& doc, const char* key) {
    return RecordJson::ReadNumber<T>(kRecord, doc, key);
}

[[noreturn]] void Fail(const std::string& field, const std::string& why) {
    RecordJson::Fail(kRecord, field, why);
}

}  // namespace

std::string GameStatistics::ToJson() const {
    // Starting from an array rather than a null value makes an empty list come out as [], which
    // FromJson accepts; it would refuse null.
    Json stages = Json::array();
    for (const RocketStage& s : rocketStages) stages.push_back({{"stage", s.stage}, {"finished_at", s.finishedAt}});
    const Json doc{{"total_earned", Amount(totalEarned)},
                   {"earned_away", Amount(earnedAway)},
                   {"seconds_played", secondsPlayed},
                   {"best_income_per_second", Amount(bestIncomePerSecond)},
                   {"lines_bought", linesBought},
                   {"managers_hired", managersHired},
                   {"rocket_stages", stages},
                   {"special_units_taken", specialUnitsTaken},
                   {"videos_watched", videosWatched}};
    return doc.dump();
}

GameStatistics GameStatistics::FromJson(std::string_view text) {
    // With exceptions turned off, broken text yields a discarded value, so one test covers both
    // bad syntax and a document that is not an object.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("statistics: the file is not a JSON object");
    GameStatistics s;
    s.totalEarned = ReadAmount(doc, "total_earned");
    s.earnedAway = ReadAmount(doc, "earned_away");
    s.secondsPlayed = RecordJson::ReadUpTo<double>(kRecord, doc, "seconds_played", RecordJson::kMaxSeconds);
    s.bestIncomePerSecond = ReadAmount(doc, "best_income_per_second");
    s.linesBought = ReadNumber<int32_t>(doc, "lines_bought");
    s.managersHired = ReadNumber<int32_t>(doc, "managers_hired");
    s.specialUnitsTaken = ReadNumber<int32_t>(doc, "special_units_taken");
    s.videosWatched = ReadNumber<int32_t>(doc, "videos_watched");
    // The list may be absent and then stays empty. The test must come first, because operator[] on
    // a const document requires the key to exist.
    if (doc.contains("rocket_stages")) {
        const Json& stages = doc["rocket_stages"];
        if (!stages.is_array()) Fail("rocket_stages", "is not a list");
        for (const Json& row : stages) {
            if (!row.is_object()) Fail("rocket_stages", "holds a row that is not an object");
            // Rows keep the file's order, and repeated stages are not merged.
            s.rocketStages.push_back(
                {RecordJson::ReadUpTo<int>(kRecord, row, "stage", kMaxStage),
                 RecordJson::ReadUpTo<int64_t>(kRecord, row, "finished_at", RecordJson::kMaxSeconds)});
        }
    }
    return s;
}

}  // namespace rf
