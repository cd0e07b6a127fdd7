#include "control/Purchases.h"

#include <string>

#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "production/ICatwalkPresenter.h"
#include "production/IMinerGenerator.h"
#include "production/IMinerSystem.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/ISaveRequester.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

std::string Key(AnalyticsKeys key) {
    return std::string(ToString(key));
}

void SendUpgraded(AnalyticsKeys buildingType, int newLevel) {
    AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::upgraded),
                                         {{Key(AnalyticsKeys::building_type), Key(buildingType)},
                                          {Key(AnalyticsKeys::new_level), static_cast<int32_t>(newLevel)}});
}

void SendHired(const std::string& buildingType, const LargeNumber& price) {
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::hired_manager),
        {{Key(AnalyticsKeys::building_type), buildingType}, {Key(AnalyticsKeys::cost), price}});
}

void CountUpgrade(int32_t& counter) {
    if (counter < Purchases::kUpgradeCounterMax) ++counter;
}

}  // namespace

Purchases::Purchases(PlayerData& playerData, const IMinerSystem& minerSystem, IDeliverySystem& deliverySystem,
                     ISaveRequester* saveRequester, ReactiveProperty<bool>* needSpawnSpecialRoll)
    : _playerData(playerData),
      _minerSystem(minerSystem),
      _deliverySystem(deliverySystem),
      _saveRequester(saveRequester),
      _needSpawnSpecialRoll(needSpawnSpecialRoll) {}

void Purchases::Pay(const LargeNumber& price) {
    State()->DecrementAmount(price);
    if (_saveRequester != nullptr) _saveRequester->ForceSaveData();
}

GameState* Purchases::State() const {
    return _playerData.GetCurrentState();
}
GameSettings* Purchases::Settings() const {
    return _playerData.GetCurrentGameSettings();
}
Porter* Purchases::Lift() const {
    return _deliverySystem.GetMainPorter();
}

Porter* Purchases::FirstDeliveryMan() const {
    const auto& men = _deliverySystem.DeliveryManPorters();
    return men.empty() ? nullptr : men.front();
}

int Purchases::MaxCarrierLevel() const {
    const GameSettings* settings = Settings();
    if (settings == nullptr || settings->porterSettings.porterMilestones.empty()) return 0;
    return settings->porterSettings.porterMilestones.back().levelMax;
}

PurchaseQuote Purchases::Quote(const LargeNumber& price, bool available) const {
    PurchaseQuote quote;
    quote.price = price;
    const GameState* state = State();
    quote.available = available && state != nullptr;
    quote.affordable = quote.available && price <= state->Money();
    return quote;
}

PurchaseResult Purchases::Check(const PurchaseQuote& quote) const {
    if (!quote.available) return PurchaseResult::NotAvailable;
    if (!quote.affordable) return PurchaseResult::NotAffordable;
    return PurchaseResult::Bought;
}

// Workers ------------------------------------------------------------------

PurchaseQuote Purchases::QuoteWorker(IMinerGenerator& line) const {
    LargeNumber price;
    const int count = line.GetMinerCount().Value();
    line.GetPriceForRigCount(price, count + 1);
    return Quote(price, line.IsOwned().Value() && line.CanBuyNewLevels() && count < kMaxLineLevel);
}

PurchaseResult Purchases::BuyWorker(IMinerGenerator& line) {
    const PurchaseQuote quote = QuoteWorker(line);
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    line.IncrementMinerCount(1);
    CountUpgrade(state.lineUpgradeCounter);
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::upgraded),
        {{Key(AnalyticsKeys::building_type), Key(AnalyticsKeys::worker)},
         {Key(AnalyticsKeys::new_level), static_cast<int32_t>(line.GetMinerCount().Value())},
         {Key(AnalyticsKeys::catwalk_number), static_cast<int32_t>(line.GetMinerId() + 1)}});
    return result;
}

// Lines ----------------------------------------------------------------------

PurchaseQuote Purchases::QuoteUnlockLine(IMinerGenerator& line) const {
    bool shown = false;
    for (const ICatwalkPresenter* view : _minerSystem.GetCatwalks())
        shown = shown || view->GetCatwalkId() == line.GetMinerId();
    return Quote(line.GetBasePrice(), shown && !line.IsOwned().Value());
}

PurchaseResult Purchases::UnlockLine(IMinerGenerator& line) {
    const PurchaseQuote quote = QuoteUnlockLine(line);
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    const int id = line.GetMinerId();
    if (id == 1) {
        state.secondLineUnlocked = 1;
        if (_needSpawnSpecialRoll != nullptr) _needSpawnSpecialRoll->SetValueAndForceNotify(true);
    }
    Pay(quote.price);
    line.Own();
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::unlocked_new_line),
        {{Key(AnalyticsKeys::line_number), static_cast<int32_t>(id + 1)}, {Key(AnalyticsKeys::cost), quote.price}});
    return result;
}

// Managers -------------------------------------------------------------------

PurchaseQuote Purchases::QuoteLineManager(IMinerGenerator& line) const {
    const LargeNumber price = line.GetMinerId() == 0
                                  ? LargeNumber(1.0, 1)
                                  : LargeNumber::MulDoubleNonAlloc({}, line.GetBasePrice(), kLineManagerPriceFactor);
    return Quote(price, line.IsOwned().Value() && !line.IsAutoMiner());
}

PurchaseResult Purchases::HireLineManager(IMinerGenerator& line) {
    const PurchaseQuote quote = QuoteLineManager(line);
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    Pay(quote.price);
    line.SetAutomaticMiner(true);
    AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::hired_manager),
                                         {{Key(AnalyticsKeys::building_type), Key(AnalyticsKeys::worker)},
                                          {Key(AnalyticsKeys::line_number), std::to_string(line.GetMinerId() + 1)},
                                          {Key(AnalyticsKeys::cost), quote.price}});
    return result;
}

PurchaseQuote Purchases::QuoteShopManager() const {
    const GameSettings* settings = Settings();
    bool allAutomatic = true;
    for (const Porter* man : _deliverySystem.DeliveryManPorters()) allAutomatic = allAutomatic && man->State().is_auto;
    const bool any = !_deliverySystem.DeliveryManPorters().empty();
    return Quote(settings != nullptr ? settings->shopManagerPrice : LargeNumber{},
                 settings != nullptr && any && !allAutomatic);
}

PurchaseResult Purchases::HireShopManager() {
    const PurchaseQuote quote = QuoteShopManager();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    Pay(quote.price);
    _deliverySystem.ShopManagerBought();
    SendHired("shop", quote.price);
    return result;
}

PurchaseQuote Purchases::QuoteLiftManager() const {
    const GameSettings* settings = Settings();
    const Porter* lift = Lift();
    return Quote(settings != nullptr ? settings->warehouseManagerPrice : LargeNumber{},
                 settings != nullptr && lift != nullptr && !lift->State().is_auto);
}

PurchaseResult Purchases::HireLiftManager() {
    const PurchaseQuote quote = QuoteLiftManager();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    Pay(quote.price);
    _deliverySystem.WarehouseManagerBought();
    SendHired("warehouse", quote.price);
    return result;
}

// Carrier levels -------------------------------------------------------------

PurchaseQuote Purchases::QuoteLiftUpgrade() const {
    const Porter* lift = Lift();
    if (lift == nullptr) return Quote(LargeNumber{}, false);
    return Quote(lift->GetUpgradeCostPrice({}), lift->State().porterLevel < MaxCarrierLevel());
}

PurchaseResult Purchases::UpgradeLift() {
    const PurchaseQuote quote = QuoteLiftUpgrade();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    _deliverySystem.UpgradeMainPorterToNextLevel();
    CountUpgrade(state.liftUpgradeCounter);
    SendUpgraded(AnalyticsKeys::warehouse, Lift()->State().porterLevel);
    return result;
}

PurchaseQuote Purchases::QuoteWarehouseUpgrade() const {
    const Porter* man = FirstDeliveryMan();
    if (man == nullptr) return Quote(LargeNumber{}, false);
    return Quote(man->GetUpgradeCostPrice({}), man->State().porterLevel < MaxCarrierLevel());
}

PurchaseResult Purchases::UpgradeWarehouse() {
    const PurchaseQuote quote = QuoteWarehouseUpgrade();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    _deliverySystem.UpgradeDeliveryManToNextLevel();
    CountUpgrade(state.shopUpgradeCounter);
    SendUpgraded(AnalyticsKeys::shop, FirstDeliveryMan()->State().porterLevel);
    return result;
}

}  // namespace rf
