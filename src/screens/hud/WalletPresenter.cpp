/*
 * Turns changes of the cash and the income into the two wallet texts, with a sound and a coin
 * animation on a rise. Construct binds when the player data turns ready and unbinds when the game
 * goes. `previousAmount` is the last real cash, with no hold taken off, so it serves both to
 * detect a rise and to redraw the text when the hold, the notation or the language changes.
 */
#include "screens/hud/WalletPresenter.h"

#include <algorithm>

#include "control/extras/HudIncome.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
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

void WalletPresenter::Construct(PlayerData& playerData, const HudIncome& income) {
    _ready = playerData.IsDataReady().Subscribe([this, &playerData, &income](const bool& ready) {
        GameState* state = playerData.GetCurrentState();
        if (ready && state != nullptr) {
            Bind(state->playerMoney, income.Amount(), &income.IsMeasured());
        } else {
            // The game is going (a reload): its values go with it.
            Unbind();
        }
    });
}

void WalletPresenter::Bind(const LNReactiveProperty& cash, const LNReactiveProperty& income,
                           const ReactiveProperty<bool>* measured) {
    // Taken before subscribing, so the first value compares equal to it in OnCash and makes no
    // sound.
    previousAmount = cash.Value();
    _notation = Utils::NotationRevision();
    // Set before the income subscription, since ShowIncome does nothing while this is null.
    _incomeValue = &income;
    _measuredValue = measured;
    _cash = cash.Subscribe([this](const LargeNumber& v) { OnCash(v); });
    _income = income.Subscribe([this](const LargeNumber&) { ShowIncome(); });
    if (measured != nullptr) _measured = measured->SubscribeChanges([this](const bool&) { ShowIncome(); });
}

void WalletPresenter::Unbind() {
    // The callbacks go before the pointers they read. `_ready` stays, so a reloaded game is bound
    // again.
    _cash.Dispose();
    _income.Dispose();
    _measured.Dispose();
    _incomeValue = nullptr;
    _measuredValue = nullptr;
    _held = LargeNumber{};
    _heldShare = 0.0f;
}

void WalletPresenter::Tick() {
    if (_incomeValue == nullptr || (_notation == Utils::NotationRevision() && _language == I18n::Revision())) return;
    _notation = Utils::NotationRevision();
    _language = I18n::Revision();
    ShowCash(previousAmount);
    ShowIncome();
}

void WalletPresenter::HoldBack(const LargeNumber& amount) {
    _held = amount;
    _heldShare = amount > LargeNumber{} ? 1.0f : 0.0f;
    ShowCash(previousAmount);
}

void WalletPresenter::SetHeldShare(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    if (share == _heldShare) return;
    _heldShare = share;
    // With the amount cleared, a later share above 0 holds back nothing until the next HoldBack.
    if (share == 0.0f) _held = LargeNumber{};
    ShowCash(previousAmount);
}

void WalletPresenter::ShowCash(const LargeNumber& cash) {
    if (_heldShare <= 0.0f) {
        walletAmountText.SetText(Utils::LNToString(cash, -1));
        return;
    }
    // Cash 1000 with 400 held shows 600 at share 1 and 900 at share 0.25. If spending takes the
    // cash below the held part, the text shows zero and not a negative amount.
    const LargeNumber left = _held * static_cast<double>(_heldShare);
    walletAmountText.SetText(Utils::LNToString(cash > left ? cash - left : LargeNumber{}, -1));
}

void WalletPresenter::OnCash(const LargeNumber& v) {
    ShowCash(v);
    if (v > previousAmount) {
        _effects.PlaySound(Audio::coin);
        if (_restartCoinAnimation) _restartCoinAnimation();
    }
    // Follows falls too: after 100, 40, 60 the last step counts as a rise.
    previousAmount = v;
}

void WalletPresenter::ShowIncome() {
    if (_incomeValue == nullptr) return;
    _incomeText.clear();
    const bool measured = _measuredValue != nullptr && _measuredValue->Value();
    // TRANSLATORS: an income per second ("1.2M/s"); "earned" when it is the
    // income measured over the last minute rather than the managers'.
    AppendFormat(_incomeText, measured ? Tr("%s/s earned") : Tr("%s/s"),
                 {Utils::LNToString(_incomeValue->Value(), -1)});
    idleCashText.SetText(_incomeText);
}

}  // namespace rf
