#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rf {

// This device's side of sync, kept in "sync.json" in the data folder: the
// folder and user (never the password), and what the last sync saw. It
// belongs to this device and is never exported or synced.
struct SyncRecord {
    static constexpr std::string_view kFileName = "sync.json";

    std::string folderUrl;
    std::string user;
    bool enabled = false;
    std::string device;
    // The remote text's ETag at the last sync; empty: never synced.
    std::string remoteEtag;
    // TextHash of the text both sides held then: a remote text with this
    // hash is this device's own, whatever its ETag says now.
    std::string lastTextHash;
    int64_t lastSyncAt = 0;
    // Played here since the last sync.
    bool changedHere = false;

    std::string ToJson() const;
    // Fills `out` from a file's text; returns why it cannot, or empty.
    static std::string FromJson(std::string_view json, SyncRecord& out);
};

}  // namespace rf
