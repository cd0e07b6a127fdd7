#pragma once

#include <functional>
#include <string>

#include "engine/Reactive.h"
#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"

namespace rf {

class Button;
class CoinPop;
class IEffectPlayer;
class Node;
class PlayerData;
class Text;

// The head-up display's nodes on the canvas, along its top edge: a soft
// shade (`back`), the wallet in its container (`moneyContainer`) with the
// coin, the cash and the income per second below it, the booster control
// on the left (with the booster time while one runs) and the settings
// control on the right. It has no rules of its own: the wallet presenter
// fills the texts, and the controls call what they are given.
class HeaderPresenter {
public:
    // Each frame: the booster's time again in a new language's units.
    void Tick();
    static constexpr float kHeight = 330.0f;
    // The width its row of controls is laid out across.
    static constexpr float kDesignWidth = 1125.0f;

    // The header's scale on a canvas of `size` units: 1, or less where a
    // larger screen scale leaves less than its row's width (the header
    // already spans the screen, so it keeps its size there).
    static float ScaleFor(Vec2 size);

    HeaderPresenter(Node& canvas, IEffectPlayer& effects);
    HeaderPresenter(const HeaderPresenter&) = delete;
    HeaderPresenter& operator=(const HeaderPresenter&) = delete;

    // Sticks the header to the canvas's top edge, its controls to the sides.
    void SetCanvasSize(Vec2 size);
    // An empty action leaves its control silent and doing nothing.
    void SetOnBooster(std::function<void()> action) { _onBooster = std::move(action); }
    void SetOnSettings(std::function<void()> action) { _onSettings = std::move(action); }
    // The booster control's caption follows the ads booster's time left.
    void ShowBoosterTime(const ReactiveProperty<int64_t>& adsBoosterTimeLeft);
    // Follows ShowBoosterTime for the current game once the data is ready.
    void Construct(PlayerData& playerData);

    Node& Root() const { return _root; }
    Node& MoneyContainer() const { return _moneyContainer; }
    Node& Coin() const { return _coin; }
    CoinPop& CoinAnimation() const { return _coinPop; }
    Text& WalletAmountText() const { return _amount; }
    Text& IdleCashText() const { return _income; }
    Button& BoosterButton() const { return _booster; }
    Button& SettingsButton() const { return _settings; }
    const Text& BoosterCaption() const { return _boosterCaption; }

private:
    void OnBoosterTime(int64_t seconds);

    IEffectPlayer& _effects;
    Node& _root;
    Node& _back;
    Node& _moneyContainer;
    Node& _coin;
    CoinPop& _coinPop;
    Text& _amount;
    Text& _income;
    Button& _booster;
    Text& _boosterCaption;
    Button& _settings;
    std::function<void()> _onBooster;
    std::function<void()> _onSettings;
    int64_t _shownSeconds = -1;
    I18n::LanguageWatch _language;
    Subscription _boosterTime;
    Subscription _ready;
};

}  // namespace rf
