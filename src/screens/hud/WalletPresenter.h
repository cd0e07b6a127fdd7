#pragma once

#include <functional>
#include <string>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"

namespace rf {

class HudIncome;
class IEffectPlayer;
class PlayerData;
class Text;

// The cash display: the cash as a short amount, the income per second (the
// managed income with boosters, or until a line is managed the measured rate,
// marked "earned"), and a coin sound and animation whenever the cash grows (a
// purchase updates the text silently). A change of the number notation shows
// on the next Tick.
class WalletPresenter {
public:
    // `restartCoinAnimation` plays the coin's animation from its beginning.
    WalletPresenter(Text& walletAmountText, Text& idleCashText, IEffectPlayer& effects,
                    std::function<void()> restartCoinAnimation);
    WalletPresenter(const WalletPresenter&) = delete;
    WalletPresenter& operator=(const WalletPresenter&) = delete;

    // Follows the current game's cash once the player data is ready (at once
    // if it is), and the income the HUD shows.
    void Construct(PlayerData& playerData, const HudIncome& income);
    // Follows these values; the first cash value is taken silently.
    // `measured` marks the income as the rate earned; null: never.
    void Bind(const LNReactiveProperty& cash, const LNReactiveProperty& income,
              const ReactiveProperty<bool>* measured = nullptr);
    void Unbind();
    // Redraws both amounts when the notation changed since they were drawn.
    void Tick();

    const LargeNumber& PreviousAmount() const { return previousAmount; }

    // An amount already in the cash but not yet collected (the welcome
    // back's earnings): the wallet shows the cash without it.
    void HoldBack(const LargeNumber& amount);
    // The share of the held-back amount still left out (1 … 0): the wallet
    // counts up to the cash as it falls; at 0 the hold ends.
    void SetHeldShare(float share);
    bool IsHoldingBack() const { return _heldShare > 0.0f; }

private:
    void OnCash(const LargeNumber& v);
    void ShowIncome();
    void ShowCash(const LargeNumber& cash);

    Text& walletAmountText;
    Text& idleCashText;
    IEffectPlayer& _effects;
    std::function<void()> _restartCoinAnimation;
    LargeNumber previousAmount;
    LargeNumber _held;
    float _heldShare = 0.0f;
    std::string _incomeText;
    const LNReactiveProperty* _incomeValue = nullptr;
    const ReactiveProperty<bool>* _measuredValue = nullptr;
    int _notation = 0;
    int _language = 0;
    Subscription _cash;
    Subscription _income;
    Subscription _measured;
    Subscription _ready;
};

}  // namespace rf
