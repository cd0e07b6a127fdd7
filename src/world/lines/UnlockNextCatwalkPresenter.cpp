/*
 * Builds and runs the sign on a locked line, showing the price of the unlock and passing taps on
 * to a buying action. Create lays out the nodes, SetExternalInfo supplies the quote and the
 * action, and SubscribeToEvents ties the sign to the player's cash. Each cash change then asks the
 * quote again and updates colour and text from the answer. Until a quote is set, cash changes
 * leave the sign as it is.
 */
#include "world/lines/UnlockNextCatwalkPresenter.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "world/WorldTapTarget.h"
#include "world/art/LineArt.h"

namespace rf {

UnlockNextCatwalkPresenter& UnlockNextCatwalkPresenter::Create(Node& parent, PlayerData& playerData) {
    Node& node = parent.CreateChild("UnlockSign");
    node.SetSize({5.0f, 1.55f});
    node.SetRaycastTarget(true);
    node.AddComponent<Sprite>(std::string(LineArt::kUnlockSign));
    auto& sign = node.AddComponent<UnlockNextCatwalkPresenter>(playerData);
    node.AddComponent<WorldTapTarget>([&sign] { sign.HandleClick(); });

    Node& title = node.CreateChild("Title");
    title.SetSize({3.6f, 0.5f});
    title.SetLocalPosition(0.45f, 0.32f);
    title.SetSorting(0, 8);
    auto& titleText = title.AddComponent<Text>();
    titleText.SetText(Msg("Unlock Conveyer"));
    titleText.SetFontSize(0.44f);
    titleText.SetColor(LineArt::kInk);
    // Between the padlock and the sign's right edge, whatever the font.
    titleText.SetShrinkToFit(true);

    Node& plate = node.CreateChild("PricePlate");
    plate.SetSize({3.2f, 0.62f});
    plate.SetLocalPosition(0.45f, -0.33f);
    plate.SetSorting(0, 8);
    plate.AddComponent<Sprite>(std::string(LineArt::kStockPlate));
    Node& price = plate.CreateChild("Price");
    price.SetSize({2.6f, 0.5f});
    price.SetLocalPosition(0.25f, 0.0f);
    price.SetSorting(0, 9);
    sign._priceText = &price.AddComponent<Text>();
    sign._priceText->SetFontSize(0.42f);
    sign._priceText->SetColor(kUnaffordable);
    sign._priceText->SetShrinkToFit(true);
    return sign;
}

// Clearing _priceShown makes OnMoney write the text even if the new quote has the same price as
// the old one. OnMoney runs at once, so the sign is right before the cash next moves.
void UnlockNextCatwalkPresenter::SetExternalInfo(Quote quote, bool isBlock, std::function<void()> onButtonClick) {
    _quote = std::move(quote);
    _priceShown = false;
    _onUnlockClick = std::move(onButtonClick);
    _isBlock = isBlock;
    OnMoney();
}

void UnlockNextCatwalkPresenter::RedrawPrice() {
    if (_priceText != nullptr) _priceText->SetText(Utils::LNToString(_unlockPrice, -1));
}

// Old subscriptions are dropped first, so calling this again does not double the handlers. The
// cash subscription sits inside the readiness one because the cash belongs to the game state: when
// readiness is announced again, _money is replaced and follows the current state.
void UnlockNextCatwalkPresenter::SubscribeToEvents() {
    _subscriptions.Clear();
    _money = Subscription();
    _subscriptions += _playerData.IsDataReady().Subscribe([this](const bool& ready) {
        GameState* state = _playerData.GetCurrentState();
        if (!ready || state == nullptr) return;
        _money = state->playerMoney.Subscribe([this](const LargeNumber&) { OnMoney(); });
    });
}

void UnlockNextCatwalkPresenter::OnMoney() {
    if (!_quote) return;
    const PurchaseQuote quote = _quote();
    _interactable = quote.affordable;
    // The text only when the price moved: the cash moves every frame.
    if (!_priceShown || !(quote.price == _unlockPrice)) {
        _unlockPrice = quote.price;
        _priceShown = true;
        if (_priceText != nullptr) _priceText->SetText(Utils::LNToString(_unlockPrice, -1));
    }
    if (_priceText != nullptr) _priceText->SetColor(_interactable ? kAffordable : kUnaffordable);
}

// Affordability is not checked here: a tap on a red price still runs the action, which has to
// refuse by itself.
void UnlockNextCatwalkPresenter::HandleClick() {
    if (_isBlock || _playerData.GetCurrentState() == nullptr) return;
    if (_onUnlockClick) _onUnlockClick();
}

}  // namespace rf
