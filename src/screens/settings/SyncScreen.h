#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Scheduler.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/settings/TextEntry.h"

namespace rf {

class Button;
class Node;
class SyncService;
class Text;
struct SyncSummary;

// Settings -> Sync: the WebDAV folder, the user and the app password (each
// pasted from the clipboard, where a cloud's page puts them, or typed into
// the browser's text box: TextEntry), a test of the
// connection, sync on and off, and the last sync or what failed. The
// password is never shown: only whether one is kept, and where. When both
// this device and the folder changed, the screen shows the two side by side
// and the player chooses which to keep.
class SyncScreen {
public:
    SyncScreen(Node& canvas, Scheduler& scheduler, SyncService& sync);

    ScenePopupShell& Shell() { return _shell; }
    ScreenPresenter& Screen() { return _shell.Screen(); }
    void SetCanvasSize(Vec2 size) { _shell.SetCanvasSize(size); }
    // Once a frame while it shows: the status and the conflict.
    void Refresh();

    // A field: what it holds and the button that pastes it.
    struct Field {
        Text& value;
        Button& paste;
    };
    struct Action {
        Button& button;
        Text& label;
    };
    const Field& FolderField() const { return _folderRow; }
    const Field& UserField() const { return _userRow; }
    const Field& PasswordField() const { return _passwordRow; }
    Button& TestButton() const { return _test.button; }
    Button& SwitchButton() const { return _switch.button; }
    Button& KeepHereButton() const { return _keepHere.button; }
    Button& TakeRemoteButton() const { return _takeRemote.button; }
    const Text& StatusText() const { return _status; }
    const Text& HereText() const { return _here; }
    const Text& RemoteText() const { return _remote; }

    // The two sides in words, as the screen shows them.
    static std::string Describe(const std::string& heading, const SyncSummary& side);

private:
    void Ask(const TextEntry::Request& request, std::function<void(std::string)> take);
    void Apply(bool enabled);
    void ShowFields();

    ScenePopupShell _shell;
    SyncService& _sync;
    Node& _fields;
    Node& _choice;
    Field _folderRow;
    Field _userRow;
    Field _passwordRow;
    Action _test;
    Action _switch;
    Text& _here;
    Text& _remote;
    Action _keepHere;
    Action _takeRemote;
    Text& _status;
    // What was pasted and not yet accepted by the service.
    std::string _folder;
    std::string _user;
    std::string _password;
    std::string _message;
    std::string _statusText;
    std::string _hereText;
    std::string _remoteText;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace rf
