#pragma once

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"

namespace rf {

class GameState;
class IDeliverySystem;
class ISaveRequester;
class IMinerGenerator;
class IMinerSystem;
class PlayerData;
class Porter;
struct GameSettings;

// What a purchase would cost now and whether it can be made. The popups
// show `price`, enable their button on `affordable`, and the buy goes
// through the same numbers.
struct PurchaseQuote {
    LargeNumber price;
    // The purchase exists at all: the line is bought (or up for sale), the
    // manager is not hired yet, the level is below the top.
    bool available = false;
    // Available and the price is not above the cash.
    bool affordable = false;
};

enum class PurchaseResult {
    Bought,
    NotAvailable,   // nothing changed
    NotAffordable,  // nothing changed
};

// Every purchase of the game, written once: buying workers for a line,
// unlocking a line, hiring the line, delivery and lift managers, and raising
// the lift and the warehouse a level. Each Buy takes the price from the cash
// (DecrementAmount) and then runs the line's or carrier's own operation; an
// unavailable or unaffordable purchase changes nothing and says why.
// Analytics events are the ones the buy buttons send. Every purchase also
// asks for a save: unlocking a line or hiring a manager changes nothing that
// would ask for one by itself.
class Purchases {
public:
    // `saveRequester` is the game controller; `needSpawnSpecialRoll` its flag
    // that asks for the first special roll once the second line is bought.
    // Either may be null.
    Purchases(PlayerData& playerData, const IMinerSystem& minerSystem, IDeliverySystem& deliverySystem,
              ISaveRequester* saveRequester = nullptr, ReactiveProperty<bool>* needSpawnSpecialRoll = nullptr);

    // Counters that feed the quests stop at this value.
    static constexpr int kUpgradeCounterMax = 50;
    // The line popup sells workers up to this count.
    static constexpr int kMaxLineLevel = 800;
    static constexpr int kLineManagerPriceFactor = 15;

    // One more worker for a bought line: GetPriceForRigCount(count + 1),
    // while CanBuyNewLevels holds.
    PurchaseQuote QuoteWorker(IMinerGenerator& line) const;
    PurchaseResult BuyWorker(IMinerGenerator& line);

    // A locked line that has a view, so its unlock sign can be tapped (the
    // first locked line below the bought ones, once the tutorial is over):
    // its rigBaseCost. Buying owns it.
    PurchaseQuote QuoteUnlockLine(IMinerGenerator& line) const;
    PurchaseResult UnlockLine(IMinerGenerator& line);

    // The manager of a bought line not yet automatic: 1000 for line 0,
    // 15 x rigBaseCost for the others.
    PurchaseQuote QuoteLineManager(IMinerGenerator& line) const;
    PurchaseResult HireLineManager(IMinerGenerator& line);

    // The delivery men's manager ("shop"): shopManagerPrice, until every
    // delivery man is automatic.
    PurchaseQuote QuoteShopManager() const;
    PurchaseResult HireShopManager();

    // The lift's manager: warehouseManagerPrice, until the lift is automatic.
    PurchaseQuote QuoteLiftManager() const;
    PurchaseResult HireLiftManager();

    // One lift level: the lift's GetUpgradeCostPrice, below the top level
    // of the capacity table.
    PurchaseQuote QuoteLiftUpgrade() const;
    PurchaseResult UpgradeLift();

    // One level for every delivery man: the first man's GetUpgradeCostPrice.
    PurchaseQuote QuoteWarehouseUpgrade() const;
    PurchaseResult UpgradeWarehouse();

private:
    GameState* State() const;
    GameSettings* Settings() const;
    Porter* Lift() const;
    Porter* FirstDeliveryMan() const;
    int MaxCarrierLevel() const;
    PurchaseQuote Quote(const LargeNumber& price, bool available) const;
    PurchaseResult Check(const PurchaseQuote& quote) const;
    // Takes the price and asks for a save.
    void Pay(const LargeNumber& price);

    PlayerData& _playerData;
    const IMinerSystem& _minerSystem;
    IDeliverySystem& _deliverySystem;
    ISaveRequester* _saveRequester;
    ReactiveProperty<bool>* _needSpawnSpecialRoll;
};

}  // namespace rf
