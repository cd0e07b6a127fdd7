/*
 * Sums up a record of launches and turns it into JSON text and back. ToJson writes the optional
 * parts only when they hold something, and FromJson fills a fresh record, checking the structure
 * of the parts it walks itself and leaving single fields to RecordJson's readers. The two must
 * agree on key names, and the boardroom's order in memory is tied to the file only through
 * kBoardroomKeys. FromJson reads the launch count first, because the list of run times is checked
 * against it.
 */
#include "state/LaunchRecord.h"

#include <algorithm>

#include "state/RecordJson.h"

namespace rf {

namespace {

constexpr const char* kRecord = "launches";

}  // namespace

int64_t LaunchRecord::BestSeconds() const {
    // min_element returns the end iterator for an empty list, which must not be dereferenced,
    // hence the test first. Runs of 300, 120 and 180 seconds give 120.
    return runSeconds.empty() ? 0 : *std::min_element(runSeconds.begin(), runSeconds.end());
}

int32_t LaunchRecord::BoardroomLevels() const {
    int32_t levels = 0;
    for (const int32_t level : boardroom) levels += level;
    return levels;
}

std::string LaunchRecord::ToJson() const {
    RecordJson::Json doc{{"launches", launches},
                         {"run_started_at", runStartedAt},
                         {"run_earned", RecordJson::Amount(runEarned)},
                         {"run_seconds", runSeconds}};
    // Left out when unset, so that a run whose played time is unknown does not come back as one
    // played for 0 seconds.
    if (runPlayedSeconds) doc["run_played_seconds"] = *runPlayedSeconds;
    if (launches > 0) {
        doc["last_run_earned"] = RecordJson::Amount(lastRunEarned);
        doc["last_run_investors"] = RecordJson::Amount(lastRunInvestors);
    }
    // Only once bought, so a record without it reads as before.
    if (boardroom != decltype(boardroom){}) {
        RecordJson::Json levels = RecordJson::Json::object();
        // Levels are stored by name, not by position; once one upgrade is bought all six are
        // written, zeros included.
        for (std::size_t i = 0; i < boardroom.size(); ++i) levels[std::string(kBoardroomKeys[i])] = boardroom[i];
        doc["boardroom"] = levels;
    }
    return doc.dump();
}

LaunchRecord LaunchRecord::FromJson(std::string_view text) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // is reported by the throw below.
    const RecordJson::Json doc = RecordJson::Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("launches: the file is not a JSON object");
    LaunchRecord r;
    r.launches = RecordJson::ReadUpTo<int32_t>(kRecord, doc, "launches", kMaxLaunches);
    r.runStartedAt = RecordJson::ReadUpTo<int64_t>(kRecord, doc, "run_started_at", RecordJson::kMaxSeconds);
    r.runEarned = RecordJson::ReadAmount(kRecord, doc, "run_earned");
    r.lastRunEarned = RecordJson::ReadAmount(kRecord, doc, "last_run_earned");
    r.lastRunInvestors = RecordJson::ReadAmount(kRecord, doc, "last_run_investors");
    if (doc.contains("run_played_seconds"))
        r.runPlayedSeconds = RecordJson::ReadUpTo<double>(kRecord, doc, "run_played_seconds", RecordJson::kMaxSeconds);
    if (doc.contains("boardroom")) {
        const RecordJson::Json& levels = doc["boardroom"];
        if (!levels.is_object()) RecordJson::Fail(kRecord, "boardroom", "is not an object");
        // Unknown names are refused first, since the loop after this one looks up only known keys
        // and would pass over a stranger in silence. A known key that is absent keeps level 0.
        for (const auto& [key, value] : levels.items()) {
            const auto* known = std::find(kBoardroomKeys.begin(), kBoardroomKeys.end(), key);
            if (known == kBoardroomKeys.end()) RecordJson::Fail(kRecord, "boardroom." + key, "is not an upgrade");
        }
        for (std::size_t i = 0; i < r.boardroom.size(); ++i) {
            const std::string key(kBoardroomKeys[i]);
            if (levels.contains(key))
                r.boardroom[i] = RecordJson::ReadUpTo<int32_t>(kRecord, levels, key.c_str(), kMaxBoardroomLevel);
        }
    }
    if (doc.contains("run_seconds")) {
        const RecordJson::Json& runs = doc["run_seconds"];
        if (!runs.is_array()) RecordJson::Fail(kRecord, "run_seconds", "is not a list");
        for (const RecordJson::Json& run : runs) {
            // Only integers pass, so 12.0 is refused. The sign test must come before the upper
            // limit: an unsigned value too large for int64_t turns negative in get and is caught
            // here.
            if (!run.is_number_integer() || run.get<int64_t>() < 0 ||
                static_cast<double>(run.get<int64_t>()) > RecordJson::kMaxSeconds)
                RecordJson::Fail(kRecord, "run_seconds", "holds a value that is not a whole number of seconds");
            // There may be fewer timed runs than launches but not more: with 2 launches a third
            // entry fails, while 3 launches with 2 entries load.
            if (r.runSeconds.size() >= static_cast<std::size_t>(r.launches))
                RecordJson::Fail(kRecord, "launches", "is fewer than the runs timed");
            r.runSeconds.push_back(run.get<int64_t>());
        }
    }
    return r;
}

}  // namespace rf
