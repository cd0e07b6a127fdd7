#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rf {

// Where the sync screen's fields get their text. By default the clipboard:
// a cloud's page puts the address and the app password there, and the
// desktop has no text field of its own. The browser installs a text box the
// page shows over the game, where a phone's keyboard types and pastes.
class TextEntry {
public:
    struct Request {
        // What is asked for ("Folder").
        std::string label;
        // A password: never shown as typed.
        bool secret = false;
        // What the field holds now (never a secret).
        std::string current;
    };
    // `done` gets the text, or nothing when the player cancelled; it may run
    // on a later frame.
    using Done = std::function<void(std::optional<std::string> text)>;
    using Backend = std::function<void(const Request& request, Done done)>;
    // An empty backend puts the clipboard back.
    static void Install(Backend backend);
    static void Ask(const Request& request, Done done);
    // The text comes from the clipboard (which then still holds a password):
    // the button says "Paste", else "Enter".
    static bool FromClipboard();
};

}  // namespace rf
