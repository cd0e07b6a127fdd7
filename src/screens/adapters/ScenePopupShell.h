#pragma once

#include <string>
#include <string_view>

#include "engine/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "screens/PopupPattern.h"
#include "screens/PopupShell.h"
#include "screens/ScreenPresenter.h"
#include "screens/adapters/NodeScreenRoot.h"

namespace rf {

class ArtRegistry;
class Button;

// The themed popup frame built from scene nodes on the canvas: a dimmed
// full-screen backdrop (the root, with the canvas group the navigation
// drives), the warm panel with its title bar as the root's first child
// (which the transitions scale), a round close control and a body text.
// It follows the popup pattern: fade-and-scale transitions, the close
// control and a tap released on the backdrop close it. It starts hidden.
//
// Sizes are canvas units (1125 fill the screen's width). The nodes belong
// to the scene; the scene must outlive the shell.
class ScenePopupShell {
public:
    static constexpr float kPanelWidth = 960.0f;
    static constexpr float kPanelHeight = 1000.0f;
    // What a panel keeps free to the screen's edges when it has to fit.
    static constexpr float kScreenMargin = 30.0f;
    static constexpr float kTitleBarShare = 0.16f;  // of the panel's height

    // The pictures the shell's sprites name.
    static constexpr std::string_view kBackdropArt = "popup_backdrop";
    static constexpr std::string_view kPanelArt = "popup_panel";
    static constexpr std::string_view kCloseArt = "popup_close";
    static void RegisterArt(ArtRegistry& art, const PopupShell::Style& style = {});

    ScenePopupShell(Node& canvas, std::string name, Scheduler& scheduler, const PopupShell::Style& style = {});
    ScenePopupShell(const ScenePopupShell&) = delete;
    ScenePopupShell& operator=(const ScenePopupShell&) = delete;

    // The backdrop covers the whole canvas (its height follows the screen's
    // aspect).
    void SetCanvasSize(Vec2 size);
    void SetTitle(std::string_view title) { _title.SetText(title); }
    void SetBody(std::string_view body) { _body.SetText(body); }
    // Shown in the language in use, again after each change.
    void SetTitle(const Msg& title) { _title.SetText(title); }
    void SetBody(const Msg& body) { _body.SetText(body); }

    ScreenPresenter& Screen() { return _screen; }
    PopupPattern& Pattern() { return _pattern; }
    Node& Root() const { return _root; }
    Node& Panel() const { return _panel; }
    Node& CloseControl() const { return _close; }
    const Text& Title() const { return _title; }
    const Text& Body() const { return _body; }

private:
    Node& _root;
    Node& _panel;
    Node& _close;
    Text& _title;
    Text& _body;
    NodeScreenRoot _screenRoot;
    ScreenPresenter _screen;
    PopupPattern _pattern;
};

}  // namespace rf
