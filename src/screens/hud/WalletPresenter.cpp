#include "screens/hud/WalletPresenter.h"

#include "control/GameController.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

WalletPresenter::WalletPresenter(Text& amountText, Text& incomeText, IEffectPlayer& effects,
                                 std::function<void()> restartCoinAnimation)
    : walletAmountText(amountText),
      idleCashText(incomeText),
      _effects(effects),
      _restartCoinAnimation(std::move(restartCoinAnimation)) {
    _incomeText.reserve(24);
}

void WalletPresenter::Construct(PlayerData& playerData, const GameController& gameController) {
    const LNReactiveProperty& income = gameController.IdleApsBoosted();
    _ready = playerData.IsDataReady().Subscribe([this, &playerData, &income](const bool& ready) {
        GameState* state = playerData.GetCurrentState();
        if (ready && state != nullptr) {
            Bind(state->playerMoney, income);
        } else {
            // The game is going (a reload): its values go with it.
            Unbind();
        }
    });
}

void WalletPresenter::Bind(const LNReactiveProperty& cash, const LNReactiveProperty& idleApsBoosted) {
    previousAmount = cash.Value();
    _cash = cash.Subscribe([this](const LargeNumber& v) { OnCash(v); });
    _income = idleApsBoosted.Subscribe([this](const LargeNumber& v) { OnIncome(v); });
}

void WalletPresenter::Unbind() {
    _cash.Dispose();
    _income.Dispose();
}

void WalletPresenter::OnCash(const LargeNumber& v) {
    walletAmountText.SetText(Utils::LNToString(v, -1));
    if (v > previousAmount) {
        _effects.PlaySound(Audio::coin);
        if (_restartCoinAnimation) _restartCoinAnimation();
    }
    previousAmount = v;
}

void WalletPresenter::OnIncome(const LargeNumber& v) {
    _incomeText.assign(Utils::LNToString(v, -1));
    _incomeText += "/s";
    idleCashText.SetText(_incomeText);
}

}  // namespace rf
