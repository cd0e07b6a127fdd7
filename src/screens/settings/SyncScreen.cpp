/*
 * Lets the player set up sync and settle a conflict, while SyncService does the work. What the
 * player enters arrives through Ask in _folder, _user and _password; Apply hands all three to
 * Configure, whose message is empty when it accepts them. The fields and the choice between two
 * saves share the panel, and Refresh activates one or the other depending on whether the service
 * reports a conflict. ShowFields rewrites the rows from the members; Refresh writes the status,
 * preferring _message to the service's own line.
 */
#include "screens/settings/SyncScreen.h"

#include "control/sync/SyncService.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/art/SettingsArt.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/settings/Clipboard.h"

namespace rf {

namespace {

constexpr Color kLabel{93, 52, 24, 255};
constexpr Color kHint{141, 110, 99, 255};
constexpr Color kWhite{255, 255, 255, 255};

// A field's row: its label, what it holds, and the button that pastes it.
SyncScreen::Field MakeFieldRow(Node& parent, const char* name, float y, const Msg& label) {
    Node& row = parent.CreateChild(name);
    row.SetLocalPosition(0, y);
    row.SetSize({860, 100});
    row.AddComponent<Sprite>(std::string(SettingsArt::kRow));
    MakeLabel(row, "Label", {-300, 0}, {220, 80}, 40, kLabel, TextAlign::Left).SetText(label);
    Text& value = MakeLabel(row, "Value", {40, 0}, {420, 80}, 28, kHint, TextAlign::Left);
    value.SetShrinkToFit(true);
    Node& button = MakeChild(row, "Paste", {335, 0}, {170, 80});
    button.AddComponent<Sprite>(std::string(UpgradePopupArt::kButton));
    Button& paste = button.AddComponent<Button>();
    // Chosen once, when the row is built; nothing updates this caption later.
    MakeLabel(button, "Label", {0, 2}, {150, 64}, 34, kWhite, TextAlign::Center)
        .SetText(TextEntry::FromClipboard() ? Msg("Paste") : Msg("Enter"));
    return {value, paste};
}

// The label is returned along with the button because ShowFields changes the switch's caption
// later.
SyncScreen::Action MakeAction(Node& parent, const char* name, float x, float y, float width, const Msg& label) {
    Node& node = MakeChild(parent, name, {x, y}, {width, 100});
    node.AddComponent<Sprite>(std::string(UpgradePopupArt::kButton));
    Button& button = node.AddComponent<Button>();
    Text& text = MakeLabel(node, "Label", {0, 2}, {width - 20, 80}, 38, kWhite, TextAlign::Center);
    text.SetShrinkToFit(true);
    text.SetText(label);
    return {button, text};
}

// The folder's address without its scheme, as short as it reads.
std::string Shown(const std::string& url) {
    const std::size_t at = url.find("://");
    return at == std::string::npos ? url : url.substr(at + 3);
}

}  // namespace

// _fields and _choice cover the same area, so only one of them may be active at a time. Both must
// stay declared above the rows, buttons and labels that are built inside them.
SyncScreen::SyncScreen(Node& canvas, Scheduler& scheduler, SyncService& sync)
    : _shell(canvas, "SyncPopup", scheduler),
      _sync(sync),
      _fields(MakeChild(_shell.Panel(), "Fields", {0, 0}, {900, 900})),
      _choice(MakeChild(_shell.Panel(), "Choice", {0, 0}, {900, 900})),
      _folderRow(MakeFieldRow(_fields, "FolderRow", 250, Msg("Folder"))),
      _userRow(MakeFieldRow(_fields, "UserRow", 140, Msg("User"))),
      _passwordRow(MakeFieldRow(_fields, "PasswordRow", 30, Msg("Password"))),
      _test(MakeAction(_fields, "TestButton", -150, -100, 270, MsgC("action", "Test"))),
      _switch(MakeAction(_fields, "SwitchButton", 150, -100, 270, Msg("Turn on"))),
      _here(MakeLabel(_choice, "Here", {-225, 110}, {420, 420}, 32, kLabel, TextAlign::Left)),
      _remote(MakeLabel(_choice, "Remote", {225, 110}, {420, 420}, 32, kLabel, TextAlign::Left)),
      _keepHere(MakeAction(_choice, "KeepHereButton", -225, -170, 400, Msg("Keep this device's"))),
      _takeRemote(MakeAction(_choice, "TakeRemoteButton", 225, -170, 400, Msg("Take the folder's"))),
      _status(MakeLabel(_shell.Panel(), "Status", {0, -300}, {880, 240}, 30, kHint, TextAlign::Center)) {
    _shell.SetTitle(Msg("Sync"));
    _shell.SetBody("");
    _status.SetShrinkToFit(true);
    _here.SetShrinkToFit(true);
    _remote.SetShrinkToFit(true);
    // The folder and the user start from the service's record. The password does not, so an empty
    // _password means that no new one is waiting.
    _folder = _sync.Record().folderUrl;
    _user = _sync.Record().user;
    _folderRow.paste.AddListener([this] {
        Ask({Tr("Folder"), false, _folder}, [this](std::string text) { _folder = std::move(text); });
    });
    _userRow.paste.AddListener([this] {
        Ask({Tr("User"), false, _user}, [this](std::string text) {
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            _user = std::move(text);
        });
    });
    _passwordRow.paste.AddListener([this] {
        // Unlike the other two requests, this one carries no current value. Only line ends are cut
        // from the answer, since a space at the end may belong to the password.
        Ask({Tr("Password"), true, {}}, [this](std::string text) {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            // Read once: the clipboard no longer holds it for the next paste.
            if (!text.empty() && TextEntry::FromClipboard()) Clipboard::Set("");
            _password = std::move(text);
        });
    });
    _test.button.AddListener([this] {
        // Hands over the entered fields first, leaving sync on or off as it is, so the test runs
        // with what was entered. If they are refused, the reason stays on screen and no test
        // starts.
        Apply(_sync.Enabled());
        if (!_message.empty()) return;
        // Set before the call: an answer that came back at once would otherwise be overwritten by
        // this line.
        _message = Tr("Testing the connection...");
        _sync.TestConnection([this](bool, const std::string& message) { _message = message; });
    });
    _switch.button.AddListener([this] { Apply(!_sync.Enabled()); });
    // Neither choice button changes the view itself. The fields return at the first Refresh that
    // finds no conflict left.
    _keepHere.button.AddListener([this] { _sync.KeepHere(); });
    _takeRemote.button.AddListener([this] { _sync.TakeRemote(); });
    _shell.Screen().OnShowCallback = [this](const std::any&) {
        // An old message would keep hiding the service's status line. Entered values are kept,
        // even those not accepted yet.
        _message.clear();
        ShowFields();
        Refresh();
    };
    ShowFields();
    Refresh();
}

void SyncScreen::Ask(const TextEntry::Request& request, std::function<void(std::string)> take) {
    // The answer may come on a later frame, when this screen may be gone.
    std::weak_ptr<bool> alive = _alive;
    // The screen is the only owner of _alive, so the weak pointer expires with it. Capturing a
    // shared_ptr instead would keep the flag alive and defeat the check.
    TextEntry::Ask(request, [this, alive, take = std::move(take)](std::optional<std::string> text) {
        // Must come before anything that uses `this`, and `take` does too. No text leaves the
        // field as it was; an empty text counts as an answer and clears it.
        if (alive.expired() || !text) return;
        take(std::move(*text));
        ShowFields();
    });
}

void SyncScreen::Apply(bool enabled) {
    _message = _sync.Configure(_folder, _user, _password, enabled);
    // A refused password is kept for another try. Once accepted it is dropped here, so later calls
    // pass an empty one until the player enters another.
    if (_message.empty()) _password.clear();
    ShowFields();
}

void SyncScreen::ShowFields() {
    if (_folder.empty()) {
        _folderRow.value.SetText(TextEntry::FromClipboard() ? Msg("https://... (copy the folder's address, then Paste)")
                                                            : Msg("https://... (tap Enter)"));
    } else {
        _folderRow.value.SetText(Shown(_folder));
    }
    if (_user.empty()) {
        _userRow.value.SetText(Msg("not set"));
    } else {
        _userRow.value.SetText(_user);
    }
    // A password waiting to be accepted takes precedence over one the service already has. Its
    // characters are never put in the label.
    _passwordRow.value.SetText(!_password.empty()    ? Msg("pasted, not saved yet")
                               : _sync.HasPassword() ? Msg("kept (never shown)")
                                                     : Msg("not set"));
    // Read back from the service, so the caption tells the real state even when the change was
    // refused.
    _switch.label.SetText(_sync.Enabled() ? Msg("Turn off") : Msg("Turn on"));
}

std::string SyncScreen::Describe(const std::string& heading, const SyncSummary& side) {
    // TRANSLATORS: one side of a sync choice: its heading, the device's name, then its figures.
    return Format(Tr("%s\n%s\nRun: %d rocket stages\nCash: %s\nLines: %d\nTime played: %s\nSaved: %s"), heading,
                  side.device, side.run, side.cash.empty() ? std::string("?") : side.cash, side.lines,
                  Utils::GenerateLongTimeTextDays(static_cast<int>(side.secondsPlayed)),
                  SyncService::LocalTime(side.savedAt));
}

void SyncScreen::Refresh() {
    const bool choosing = _sync.Conflict().has_value();
    _fields.SetActive(!choosing);
    _choice.SetActive(choosing);
    if (choosing) {
        // Conflict() may be dereferenced only inside this branch, where it is known to hold a
        // value.
        _hereText = Describe(Tr("This device"), _sync.Conflict()->here);
        _remoteText = Describe(Tr("The sync folder"), _sync.Conflict()->remote);
        _here.SetText(_hereText);
        _remote.SetText(_remoteText);
    }
    // _message wins until Apply replaces it or the screen is shown again. An accepted Apply
    // empties it, which brings the service's line back.
    std::string status = _message.empty() ? _sync.StatusLine() : _message;
    if (choosing)
        status += Tr("\nThe one not chosen is kept as a dated backup.");
    else if (_sync.HasPassword())
        status += "\n\n" + _sync.PasswordPlace();
    // This runs every frame, so the label is touched only when the text differs from the last one
    // set.
    if (status != _statusText) {
        _statusText = std::move(status);
        _status.SetText(_statusText);
    }
}

}  // namespace rf
