#pragma once

#include <functional>
#include <string>

#include "engine/render/IRenderer.h"
#include "numbers/LargeNumber.h"
#include "screens/adapters/ScenePopupShell.h"

namespace rf {

class Button;
class IEffectPlayer;
class ILaunchControl;
class NavigationSystem;
class Node;
class Scheduler;
class Text;

// The finished rocket's card and its question: the card stands where the
// quest card does and holds the control while the rocket can go; it opens
// a popup that tells what the launch gives, keeps and starts again. Its
// "Launch!" closes the popup and hands the launch to `onConfirm` (the
// rocket's animation, which launches at its end).
class LaunchPopup {
public:
    // The nodes go on `canvas`; everything given outlives the popup.
    LaunchPopup(Node& canvas, Scheduler& scheduler, ILaunchControl& launch, NavigationSystem& navigation,
                IEffectPlayer& effects, std::function<void()> onConfirm);
    LaunchPopup(const LaunchPopup&) = delete;
    LaunchPopup& operator=(const LaunchPopup&) = delete;

    // The card shows while the rocket can go.
    void Refresh();
    // Off until the next Refresh (the rocket is on its way).
    void HideCard();
    void SetCanvasSize(Vec2 size);

    // The income factor as the popup and the run line write it ("x1.5").
    static std::string FactorText(const LargeNumber& factor);

    // Told when the card's control opens the popup.
    std::function<void()> onOpen;

    Node& Card() const { return _card; }
    Button& OpenButton() const { return *_open; }
    Button& ConfirmButton() const { return _confirm; }
    ScenePopupShell& Shell() { return _shell; }

private:
    void Open();

    ILaunchControl& _launch;
    NavigationSystem& _navigation;
    IEffectPlayer& _effects;
    std::function<void()> _onConfirm;
    Node& _card;
    Button* _open = nullptr;
    ScenePopupShell _shell;
    Text& _investors;
    Text& _factor;
    Text& _kept;
    Text& _restart;
    Button& _confirm;
};

}  // namespace rf
