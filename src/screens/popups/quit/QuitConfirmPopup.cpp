/*
 * Lays two pill buttons under the shell's body text and wires each to its answer. Quit plays the
 * tap sound and runs the action given at construction; Stay plays the same sound and asks the
 * shell's screen to close. The body wording can be switched later without rebuilding the popup.
 */
#include "screens/popups/quit/QuitConfirmPopup.h"

#include <string_view>
#include <utility>

#include "engine/scene/Button.h"
#include "engine/scene/NodeBuild.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/HudArt.h"

namespace rf {

namespace {

// The two buttons stand 440 apart (x -220 and 220), so a width of 400 leaves a gap of 40 between
// them.
constexpr Vec2 kButtonSize{400.0f, 150.0f};

Button& PillButton(Node& panel, std::string_view name, const Msg& label, float x, Color color) {
    Node& node = MakePicture(panel, name, HudArt::kPillButton, {x, -300.0f}, kButtonSize, color);
    Text& text =
        MakeLabel(node, "Text", {0.0f, 4.0f}, {kButtonSize.x - 40.0f, kButtonSize.y}, 62.0f, {255, 255, 255, 255});
    text.SetText(label);
    text.SetShrinkToFit(true);
    return node.AddComponent<Button>();
}

}  // namespace

// The tap listeners capture this, so the popup must live as long as its buttons can be tapped.
QuitConfirmPopup::QuitConfirmPopup(ScenePopupShell& shell, IEffectPlayer& effects, std::function<void()> onQuit)
    : _shell(shell),
      _effects(effects),
      _onQuit(std::move(onQuit)),
      _quit(PillButton(shell.Panel(), "Quit", MsgC("game", "Quit"), 220.0f, {229, 57, 53, 255})),
      _stay(PillButton(shell.Panel(), "Stay", Msg("Keep playing"), -220.0f, {67, 160, 71, 255})) {
    shell.SetTitle(Msg("Quit the game?"));
    SetSavesGame(true);
    Node& body = shell.Body().GetNode();
    body.SetLocalPosition(0.0f, 60.0f);
    body.SetSize({820.0f, 360.0f});
    _quit.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        // An empty action is allowed: the tap then just sounds, and the question stays open.
        if (_onQuit) _onQuit();
    });
    _stay.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        _shell.Screen().RequestClose();
    });
}

void QuitConfirmPopup::SetSavesGame(bool saves) {
    _shell.SetBody(saves ? Msg("Your factory is saved and keeps\nearning while you are away.")
                         : Msg("Nothing is saved before the first\nsteps of the tutorial are done."));
}

}  // namespace rf
