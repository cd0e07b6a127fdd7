#pragma once

#include <any>
#include <functional>
#include <string>

#include "control/WelcomeBackData.h"
#include "numbers/LargeNumber.h"

namespace rf {

class Button;
class Node;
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
    Button& DoubleButton() const { return _doubleButton; }

    // The double offer, wired by the owner: whether this return may be
    // doubled (asked when the popup opens), and the video to watch for it.
    std::function<bool()> doubleOffered;
    std::function<void()> watchForDouble;
    // The video paid: the amount shown becomes the doubled total.
    void ShowDoubled(const LargeNumber& total);

    // The amount the popup reports, each time it is shown (opening, doubled):
    // the wallet holds it back until it is collected.
    std::function<void(const LargeNumber& amount)> onAmountShown;
    // Collected, once per showing: by the action control (the coins leave
    // from it) or by closing the popup some other way.
    std::function<void(const Node& from)> onCollected;

private:
    ScenePopupShell& _shell;
    IEffectPlayer& _effects;
    Text& earningAmountText;
    Text& timeSpentText;
    Button& actionButton;
    Button& _doubleButton;
    void ShowDoubleOffer(bool offered);
    void Collect();
    bool _collectPending = false;
};

}  // namespace rf
