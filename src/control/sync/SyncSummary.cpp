/*
 * Writes a summary as the index's JSON text, reads it back, and computes the hash that ties a
 * summary to the text it describes. Reading is lenient: text that is no JSON object gives no
 * summary, while a missing or wrongly typed field keeps its default.
 */
#include "control/sync/SyncSummary.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace rf {

std::string SyncSummary::ToJson() const {
    nlohmann::json j;
    j["device"] = device;
    j["run"] = run;
    j["cash"] = cash;
    j["lines"] = lines;
    j["secondsPlayed"] = secondsPlayed;
    j["savedAt"] = savedAt;
    j["textHash"] = textHash;
    return j.dump(2);
}

std::optional<SyncSummary> SyncSummary::FromJson(std::string_view json) {
    // With exceptions turned off, a parse error yields a discarded value, which the object check
    // below rejects like any other non-object.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    SyncSummary s;
    // Each field on its own: an index from a later version may lack some.
    auto text = [&j](const char* key, std::string& out) {
        if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
    };
    text("device", s.device);
    text("cash", s.cash);
    text("textHash", s.textHash);
    if (j.contains("run") && j["run"].is_number_integer()) s.run = j["run"].get<int>();
    if (j.contains("lines") && j["lines"].is_number_integer()) s.lines = j["lines"].get<int>();
    if (j.contains("secondsPlayed") && j["secondsPlayed"].is_number())
        s.secondsPlayed = j["secondsPlayed"].get<double>();
    if (j.contains("savedAt") && j["savedAt"].is_number_integer()) s.savedAt = j["savedAt"].get<int64_t>();
    return s;
}

std::string SyncSummary::TextHash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        // The unsigned loop variable matters: a sign-extended byte above 0x7F would change the
        // hash between platforms.
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen zero-padded hex digits and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace rf
