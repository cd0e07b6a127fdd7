#pragma once

#include <functional>

#include "engine/Reactive.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"
#include "numbers/LargeNumber.h"

namespace rf {

class Node;
class PlayerData;
class Text;

// The sign on a locked line: its price, white while the player can pay it
// and red while not, and a tap that runs the buying action (the line view's:
// it opens the unlock popup). A tap without the money only reports it.
class UnlockNextCatwalkPresenter final : public Component {
public:
    static constexpr Color kAffordable{255, 255, 255, 255};
    // (1, 0.13, 0.13).
    static constexpr Color kUnaffordable{255, 33, 33, 255};

    // The sign on a new child "UnlockSign" of `parent`, a world tap target.
    static UnlockNextCatwalkPresenter& Create(Node& parent, PlayerData& playerData);

    explicit UnlockNextCatwalkPresenter(PlayerData& playerData) : _playerData(playerData) {}

    void SetExternalInfo(const LargeNumber& price, bool isBlock, std::function<void()> onButtonClick);
    // Follows the cash for the price's colour; call at binding.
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
    void OnMoney(const LargeNumber& money);

    PlayerData& _playerData;
    LargeNumber _unlockPrice;
    std::function<void()> _onUnlockClick;
    bool _isBlock = false;
    bool _interactable = false;
    Text* _priceText = nullptr;
    SubscriptionBag _subscriptions;
    Subscription _money;
};

}  // namespace rf
