/*
 * Turns the earned achievements and the finished-quest count into JSON text and back. Reading is
 * the strict side: it builds a fresh record row by row and checks each id against the rows already
 * accepted, so a damaged text never yields a half-filled result.
 */
#include "state/AchievementRecord.h"

#include <algorithm>
#include <stdexcept>

#include "state/RecordJson.h"

namespace rf {

namespace {

using Json = RecordJson::Json;
constexpr const char* kRecord = "achievements";
// A run has fewer than twenty quests and a game fewer launches than this.
constexpr double kMaxQuests = 20.0 * 20001.0;

}  // namespace

bool AchievementRecord::Has(std::string_view id) const {
    return std::any_of(earned.begin(), earned.end(), [id](const Earned& e) { return e.id == id; });
}

std::string AchievementRecord::ToJson() const {
    Json rows = Json::array();
    for (const Earned& e : earned) rows.push_back({{"id", e.id}, {"at", e.at}});
    return Json{{"earned", rows}, {"quests_completed", questsCompleted}}.dump();
}

AchievementRecord AchievementRecord::FromJson(std::string_view text) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into the documented runtime_error.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("achievements: the file is not a JSON object");
    AchievementRecord r;
    r.questsCompleted = RecordJson::ReadUpTo<int32_t>(kRecord, doc, "quests_completed", kMaxQuests);
    // A missing list means nothing earned yet. Returning here also matters because indexing a
    // const object by an absent key is undefined.
    if (!doc.contains("earned")) return r;
    const Json& rows = doc["earned"];
    if (!rows.is_array()) RecordJson::Fail(kRecord, "earned", "is not a list");
    // Checked before the loop because Has scans linearly for each row; 1000 rows cost at most
    // about 500,000 id comparisons.
    if (rows.size() > kMaxEntries) RecordJson::Fail(kRecord, "earned", "holds more achievements than the game has");
    for (const Json& row : rows) {
        if (!row.is_object()) RecordJson::Fail(kRecord, "earned", "holds a row that is not an object");
        if (!row.contains("id") || !row["id"].is_string()) RecordJson::Fail(kRecord, "id", "is not a text");
        std::string id = row["id"].get<std::string>();
        // The length counts bytes, not characters.
        if (id.empty() || id.size() > kMaxIdLength) RecordJson::Fail(kRecord, "id", "is not an achievement's id");
        if (r.Has(id)) RecordJson::Fail(kRecord, "id", "\"" + id + "\" is listed twice");
        r.earned.push_back({std::move(id), RecordJson::ReadUpTo<int64_t>(kRecord, row, "at", RecordJson::kMaxSeconds)});
    }
    return r;
}

}  // namespace rf
