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
    struct Backend {
        std::function<void(const Request& request, Done done)> ask;
        // The button's word: "Paste" for the clipboard, "Enter" for a box.
        std::string buttonLabel;
    };
    // An empty backend puts the clipboard back.
    static void Install(Backend backend);
    static void Ask(const Request& request, Done done);
    static std::string ButtonLabel();
    // The text came from the clipboard (which then still holds a password).
    static bool FromClipboard();
};

}  // namespace rf
