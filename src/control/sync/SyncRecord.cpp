/*
 * Turns the device's sync settings into JSON text and back. Reading is strict about types but
 * lenient about gaps: a missing key keeps its default, while a key of the wrong type refuses the
 * whole text with a reason.
 */
#include "control/sync/SyncRecord.h"

#include <nlohmann/json.hpp>

namespace rf {

std::string SyncRecord::ToJson() const {
    nlohmann::json j;
    j["folderUrl"] = folderUrl;
    j["user"] = user;
    j["enabled"] = enabled;
    j["device"] = device;
    j["remoteEtag"] = remoteEtag;
    j["lastTextHash"] = lastTextHash;
    j["lastSyncAt"] = lastSyncAt;
    j["changedHere"] = changedHere;
    return j.dump(2);
}

// Everything is read into a local record and moved to `out` only at the end, so a refused text
// leaves the caller's record untouched.
std::string SyncRecord::FromJson(std::string_view json, SyncRecord& out) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return "it is not a JSON object";
    SyncRecord r;
    // The list's pairs must all have one type, here a key and a string pointer, which is why the
    // booleans have a loop of their own.
    for (const auto& [key, target] :
         {std::pair{"folderUrl", &r.folderUrl}, std::pair{"user", &r.user}, std::pair{"device", &r.device},
          std::pair{"remoteEtag", &r.remoteEtag}, std::pair{"lastTextHash", &r.lastTextHash}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_string()) return std::string("\"") + key + "\" is not a text";
        *target = j[key].get<std::string>();
    }
    for (const auto& [key, target] : {std::pair{"enabled", &r.enabled}, std::pair{"changedHere", &r.changedHere}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_boolean()) return std::string("\"") + key + "\" is not true or false";
        *target = j[key].get<bool>();
    }
    if (j.contains("lastSyncAt")) {
        // A number such as 12.0 or a quoted "12" is refused; only a JSON integer passes.
        if (!j["lastSyncAt"].is_number_integer()) return "\"lastSyncAt\" is not a whole number";
        r.lastSyncAt = j["lastSyncAt"].get<int64_t>();
    }
    out = std::move(r);
    return {};
}

}  // namespace rf
