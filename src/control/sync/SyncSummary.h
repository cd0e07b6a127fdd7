#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rf {

// What one device's factory is, told in the remote folder's index and shown
// side by side when both sides changed.
struct SyncSummary {
    std::string device;
    // Rocket stages finished: how far the run has come.
    int run = 0;
    // The cash as the game writes it ("1.5K").
    std::string cash;
    int lines = 0;
    double secondsPlayed = 0.0;
    // Unix seconds; 0 when unknown.
    int64_t savedAt = 0;
    // Which text it describes (TextHash), so a stale index is not believed.
    std::string textHash;

    // The index's JSON; FromJson is empty for anything that is not one.
    std::string ToJson() const;
    static std::optional<SyncSummary> FromJson(std::string_view json);
    // A stable 64-bit FNV-1a of the text, in hex: the same on every platform.
    static std::string TextHash(std::string_view text);
};

}  // namespace rf
