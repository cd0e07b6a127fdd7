#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "control/sync/SyncSummary.h"

namespace rf {

// What a text of the player's progress holds, or why it cannot be used.
struct ProgressCheck {
    bool ok = false;
    std::string error;
    // Device and time are the caller's to fill.
    SyncSummary summary;
};

// The player's progress as one text, as sync sees it: the export's text
// (enciphered as the save is) and the checked import that replaces the game.
class IProgressSet {
public:
    virtual ~IProgressSet() = default;
    // The newest progress as text; `done` runs on the main thread on a later
    // frame. An empty text with no error: nothing saved yet.
    virtual void ReadText(std::function<void(const std::string& text, const std::string& error)> done) = 0;
    // Reads and checks a text as an import would, touching nothing.
    virtual ProgressCheck Check(std::string_view text) const = 0;
    // Replaces the progress by a checked text; what was here is kept as a
    // dated backup first. Returns why not, or an empty text.
    virtual std::string Apply(const std::string& text) = 0;
    // Time played on this device's record (for the index).
    virtual double SecondsPlayed() const = 0;
};

}  // namespace rf
