#pragma once

#include <functional>

namespace rf {

class Button;
class IEffectPlayer;
class ScenePopupShell;

// Asks before the game closes (Esc on the main screen): "Quit" runs the
// quit action, "Keep playing", the close control and the backdrop close
// the question. The game saves as it quits.
class QuitConfirmPopup {
public:
    QuitConfirmPopup(ScenePopupShell& shell, IEffectPlayer& effects, std::function<void()> onQuit);
    QuitConfirmPopup(const QuitConfirmPopup&) = delete;
    QuitConfirmPopup& operator=(const QuitConfirmPopup&) = delete;

    // What the body promises: a game that saves keeps the factory; one in
    // the tutorial's first steps does not, and says so.
    void SetSavesGame(bool saves);

    Button& QuitButton() const { return _quit; }
    Button& StayButton() const { return _stay; }

private:
    ScenePopupShell& _shell;
    IEffectPlayer& _effects;
    std::function<void()> _onQuit;
    Button& _quit;
    Button& _stay;
};

}  // namespace rf
