#pragma once

#include <functional>

#include "control/Purchases.h"
#include "engine/Reactive.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"

namespace rf {

class Node;
class PlayerData;
class Text;

// The sign on a locked line: the unlock's quoted price, white while the
// quote is affordable and red while not, and a tap that runs the buying
// action (the line view's: the purchase, which refuses without the money).
class UnlockNextCatwalkPresenter final : public Component {
public:
    static constexpr Color kAffordable{255, 255, 255, 255};
    // (1, 0.13, 0.13).
    static constexpr Color kUnaffordable{255, 33, 33, 255};

    // The sign on a new child "UnlockSign" of `parent`, a world tap target.
    static UnlockNextCatwalkPresenter& Create(Node& parent, PlayerData& playerData);

    explicit UnlockNextCatwalkPresenter(PlayerData& playerData) : _playerData(playerData) {}

    using Quote = std::function<PurchaseQuote()>;

    // `quote` is the unlock's; the sign asks it again whenever the cash moves.
    void SetExternalInfo(Quote quote, bool isBlock, std::function<void()> onButtonClick);
    // Follows the cash for the price and its colour; call at binding.
    void SubscribeToEvents();
    void Unsubscribe() { _subscriptions.Clear(); }
    // The tap on the sign.
    void HandleClick();
    // The price again in the current notation.
    void RedrawPrice();

    bool IsInteractable() const { return _interactable; }
    const LargeNumber& Price() const { return _unlockPrice; }
    Text& PriceText() const { return *_priceText; }

private:
    void OnMoney();

    PlayerData& _playerData;
    Quote _quote;
    LargeNumber _unlockPrice;
    bool _priceShown = false;
    std::function<void()> _onUnlockClick;
    bool _isBlock = false;
    bool _interactable = false;
    Text* _priceText = nullptr;
    SubscriptionBag _subscriptions;
    Subscription _money;
};

}  // namespace rf
