#pragma once

#include <array>
#include <functional>

#include "engine/Scheduler.h"
#include "screens/adapters/ScenePopupShell.h"

namespace rf {

class Button;
class Sprite;

// The list of languages, reached from the settings' globe: the device's
// language first, then each shipped language in its own name. A tap puts
// it in use at once (every text on screen follows within the frame) and
// keeps it in the preferences.
class LanguageScreen {
public:
    static constexpr std::size_t kChoices = 10;  // the device's and the nine

    LanguageScreen(Node& canvas, Scheduler& scheduler);

    ScenePopupShell& Shell() { return _shell; }
    ScreenPresenter& Screen() { return _shell.Screen(); }
    void SetCanvasSize(Vec2 size) { _shell.SetCanvasSize(size); }

    // Choice 0 follows the device; choice i > 0 is Languages::All()[i - 1].
    Button& Choice(std::size_t i) const { return *_buttons[i]; }
    void Choose(std::size_t i);
    // The choice in use (0 while the device's language is followed).
    std::size_t Chosen() const;

private:
    void ShowChosen();

    ScenePopupShell _shell;
    std::array<Button*, kChoices> _buttons{};
    std::array<Sprite*, kChoices> _faces{};
};

}  // namespace rf
