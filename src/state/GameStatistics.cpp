/*
 * Turns a game's statistics into JSON text and back. An absent key reads as zero or an empty list,
 * while a key that is present with an unsuitable value throws an error naming it. The record is
 * filled in a local object, so a failed read hands the caller nothing half done.
 */
#include "state/GameStatistics.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

namespace rf {

namespace {

using Json = nlohmann::json;

// The magnitude counts powers of 1000, so 1.5 million is written as [1.5, 2].
Json Amount(const LargeNumber& n) {
    return Json::array({n.coefficient, n.magnitude});
}

[[noreturn]] void Fail(const std::string& field, const std::string& why) {
    throw std::runtime_error("statistics: \"" + field + "\" " + why);
}

LargeNumber ReadAmount(const Json& doc, const char* key) {
    // Indexing a const document by a missing key is undefined in this library, so presence is
    // tested first.
    if (!doc.contains(key)) return {};
    const Json& v = doc[key];
    // The size is checked before the elements are touched. The magnitude must be written as an
    // integer: [1.5, 2.0] is refused.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number_integer())
        Fail(key, "is not a [coefficient, magnitude] pair");
    const double c = v[0].get<double>();
    if (!std::isfinite(c) || c < 0.0) Fail(key, "is not a finite amount of zero or more");
    // Read at 64 bits so that a magnitude such as 3000000000 is refused here instead of being cut
    // down to int32_t.
    const int64_t m = v[1].get<int64_t>();
    if (m < std::numeric_limits<int32_t>::min() || m > std::numeric_limits<int32_t>::max())
        Fail(key, "is out of range");
    return LargeNumber::Fix(c, static_cast<int32_t>(m));
}

template <typename T>
T ReadNumber(const Json& doc, const char* key) {
    if (!doc.contains(key)) return T{};
    const Json& v = doc[key];
    if (!v.is_number()) Fail(key, "is not a number");
    // Sign and range are judged on a double before the conversion to T, so 3000000000 for an
    // int32_t field is refused. A fraction read into an integer field is truncated: 2.7 gives 2.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0.0) Fail(key, "is not a finite number of zero or more");
    if constexpr (std::is_integral_v<T>) {
        if (d > static_cast<double>(std::numeric_limits<T>::max())) Fail(key, "is too large");
    }
    return v.get<T>();
}

}  // namespace

std::string GameStatistics::ToJson() const {
    // Made an array explicitly, so that no stages are written as [] and not as null, which
    // FromJson would refuse.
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
    // Parsing without exceptions yields a discarded value for broken text, so callers see the
    // promised std::runtime_error and not the library's own exception type.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("statistics: the file is not a JSON object");
    GameStatistics s;
    s.totalEarned = ReadAmount(doc, "total_earned");
    s.earnedAway = ReadAmount(doc, "earned_away");
    s.secondsPlayed = ReadNumber<double>(doc, "seconds_played");
    s.bestIncomePerSecond = ReadAmount(doc, "best_income_per_second");
    s.linesBought = ReadNumber<int32_t>(doc, "lines_bought");
    s.managersHired = ReadNumber<int32_t>(doc, "managers_hired");
    s.specialUnitsTaken = ReadNumber<int32_t>(doc, "special_units_taken");
    s.videosWatched = ReadNumber<int32_t>(doc, "videos_watched");
    if (doc.contains("rocket_stages")) {
        const Json& stages = doc["rocket_stages"];
        if (!stages.is_array()) Fail("rocket_stages", "is not a list");
        for (const Json& row : stages) {
            if (!row.is_object()) Fail("rocket_stages", "holds a row that is not an object");
            // A row may lack either key: {"stage": 3} loads as stage 3 with finishedAt 0. A bad
            // value is reported under the row's own key, not under "rocket_stages".
            s.rocketStages.push_back({ReadNumber<int>(row, "stage"), ReadNumber<int64_t>(row, "finished_at")});
        }
    }
    return s;
}

}  // namespace rf
