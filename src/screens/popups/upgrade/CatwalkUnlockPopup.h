#pragma once

#include <functional>
#include <string>

#include "control/Purchases.h"
#include "engine/Reactive.h"
#include "engine/scene/Node.h"

namespace rf {

class Button;
class IEffectPlayer;
class MinerGenerator;
class MinerSystem;
class PlayerData;
class ScenePopupShell;
class Sprite;
class Text;
struct MinerSettings;

// The confirmation for building a locked line: which line, what it costs,
// and a button that buys it through the purchases and closes the popup.
// The button is greyed (and the price red) while the line cannot be bought:
// too little cash, or not the line up for sale.
class CatwalkUnlockPopup {
public:
    // Installs its show callback on the shell. Everything must outlive it.
    CatwalkUnlockPopup(ScenePopupShell& shell, PlayerData& playerData, MinerSystem& lines, Purchases& purchases,
                       IEffectPlayer& effects);
    ~CatwalkUnlockPopup();
    CatwalkUnlockPopup(const CatwalkUnlockPopup&) = delete;
    CatwalkUnlockPopup& operator=(const CatwalkUnlockPopup&) = delete;

    // What the show callback does with the line's settings.
    void Show(const MinerSettings& settings);
    void ConfigureViews();
    // Buys the line at the price shown and closes; refused otherwise.
    void TryToUnlock();

    // Where the tutorial joins in: called at the end of every show with the
    // popup's button.
    std::function<void(Button& actionButton)> TutorialHook;

    MinerGenerator* Line() const { return _line; }
    Button& ActionButton() const { return _button; }
    const Text& PriceText() const { return _price; }
    const Text& Description() const { return _description; }

private:
    ScenePopupShell& _shell;
    PlayerData& _playerData;
    MinerSystem& _lines;
    Purchases& _purchases;
    IEffectPlayer& _effects;
    Text& _description;
    Button& _button;
    Sprite& _buttonSprite;
    Text& _price;
    MinerGenerator* _line = nullptr;
    LargeNumber _shownPrice;
    Subscription _money;
    std::string _title, _descriptionText, _priceText;
};

}  // namespace rf
