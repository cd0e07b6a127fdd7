#pragma once

#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsKeys.h"

namespace rf {

class GameState;
class IDeliverySystem;
class ISaveRequester;
class IMinerGenerator;
class IMinerSystem;
class PlayerData;
class Porter;
struct GameSettings;
struct PorterMilestone;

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
    // Worth pointing at now: affordable, and for the lift and the warehouse
    // only once a line is bought (before, they have nothing to carry).
    bool cued = false;
    // Workers or levels the price buys (1 for every purchase but the bulk
    // upgrades).
    int levels = 1;
    // The span bought reaches a milestone (boost) of the line or carrier.
    bool reachesMilestone = false;

    // `price` against `cash`: affordable when available and not above it.
    static PurchaseQuote Of(const LargeNumber& price, bool available, const LargeNumber& cash);
};

// How many workers or levels one tap of an upgrade popup buys. Max is as many
// as the cash covers, and at least one (shown at its price when even that is
// out of reach).
enum class BuyAmount { One, Ten, Fifty, Max };

// The fixed span of an amount (0 for Max).
int LevelsOf(BuyAmount amount);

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
    static constexpr int kMaxLineLevel = MinerSettings::kMaxLevel;
    static constexpr int kLineManagerPriceFactor = 15;

    // One more worker for a bought line: GetPriceForRigCount(count + 1),
    // while CanBuyNewLevels holds.
    PurchaseQuote QuoteWorker(IMinerGenerator& line) const;
    PurchaseResult BuyWorker(IMinerGenerator& line);

    // A locked line that has a view, so its unlock sign can be tapped (the
    // first locked line below the bought ones, once the tutorial is over):
    // its rigBaseCost. Buying owns it; a refusal for the cash is the sign's
    // tap without the money, which analytics hears of.
    PurchaseQuote QuoteUnlockLine(IMinerGenerator& line) const;
    PurchaseResult UnlockLine(IMinerGenerator& line);

    // The manager of a bought line not yet automatic: 1000 for line 0,
    // 15 x rigBaseCost for the others.
    PurchaseQuote QuoteLineManager(IMinerGenerator& line) const;
    PurchaseResult HireLineManager(IMinerGenerator& line);

    // Every manager's price is times the settings' managerPriceScale.
    // The delivery men's manager ("shop"): shopManagerPrice, until every
    // delivery man is automatic.
    PurchaseQuote QuoteWarehouseManager() const;
    PurchaseResult HireWarehouseManager();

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

    // The bulk twins of the three upgrades: N workers or levels for the
    // exact geometric sum of their prices, capped at the top level. One is
    // the single purchase above, unchanged. The state after a bulk buy is
    // the state after N single buys (milestones included); the quest
    // counters count N, the analytics event is sent once.
    PurchaseQuote QuoteWorkers(IMinerGenerator& line, BuyAmount amount) const;
    PurchaseResult BuyWorkers(IMinerGenerator& line, BuyAmount amount);
    PurchaseQuote QuoteLiftLevels(BuyAmount amount) const;
    PurchaseResult UpgradeLiftLevels(BuyAmount amount);
    PurchaseQuote QuoteWarehouseLevels(BuyAmount amount) const;
    PurchaseResult UpgradeWarehouseLevels(BuyAmount amount);

private:
    GameState* State() const;
    GameSettings* Settings() const;
    Porter* Lift() const;
    Porter* FirstDeliveryMan() const;
    int MaxCarrierLevel() const;
    // The boardroom's discount on every manager.
    double ManagerPriceScale() const;
    PurchaseQuote Quote(const LargeNumber& price, bool available) const;
    // Some line is bought: the carriers have something to carry.
    bool AnyLineBought() const;
    PurchaseResult Check(const PurchaseQuote& quote) const;
    // The worker count a line's purchases stop at.
    int LineTop(const IMinerGenerator& line) const;
    // Price of `levels` more levels of a carrier whose next level costs
    // `first`: first * (r^n - 1) / (r - 1).
    LargeNumber CarrierSpanPrice(const Porter& carrier, const LargeNumber& first, int levels) const;
    PurchaseQuote QuoteCarrierLevels(const Porter* carrier, const std::vector<PorterMilestone>* milestones,
                                     BuyAmount amount) const;
    PurchaseResult BuyCarrierLevels(const PurchaseQuote& quote, void (IDeliverySystem::*upgrade)(),
                                    int32_t GameState::*counter, AnalyticsKeys buildingType,
                                    Porter* (Purchases::*carrier)() const);
    // Takes the price and asks for a save.
    void Pay(const LargeNumber& price);

    PlayerData& _playerData;
    const IMinerSystem& _minerSystem;
    IDeliverySystem& _deliverySystem;
    ISaveRequester* _saveRequester;
    ReactiveProperty<bool>* _needSpawnSpecialRoll;
};

}  // namespace rf
