#pragma once

#include <any>

#include "control/WelcomeBackData.h"
#include "numbers/LargeNumber.h"

namespace rf {

class Button;
class IEffectPlayer;
class ScenePopupShell;
class Text;

// The welcome-back popup's content: how long the player was away and what
// the factory earned meanwhile. The money is already in the cash when it
// opens; the popup only reports it. Its action control closes it.
class WelcomeBackPopup {
public:
    WelcomeBackPopup(ScenePopupShell& shell, IEffectPlayer& effects);
    WelcomeBackPopup(const WelcomeBackPopup&) = delete;
    WelcomeBackPopup& operator=(const WelcomeBackPopup&) = delete;

    // The show callback's work for a WelcomeBackData.
    void OnShow(const WelcomeBackData& data);
    void ConfigureViews(const LargeNumber& newCapacity);

    const Text& EarningAmountText() const { return earningAmountText; }
    const Text& TimeSpentText() const { return timeSpentText; }
    Button& ActionButton() const { return actionButton; }

private:
    ScenePopupShell& _shell;
    IEffectPlayer& _effects;
    Text& earningAmountText;
    Text& timeSpentText;
    Button& actionButton;
};

}  // namespace rf
