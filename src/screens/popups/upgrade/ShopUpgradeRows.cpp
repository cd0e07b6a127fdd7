/*
 * Supplies the warehouse's side of a carrier upgrade popup: row looks, a representative porter,
 * quotes, purchases and the figures. Figures are read from the delivery system and the current
 * settings on each call, so the only state kept between calls is the text buffers. Fill takes the
 * span of levels a quote offers and shows what the whole crew gains from it, counting the men
 * hired on the way.
 */
#include "screens/popups/upgrade/ShopUpgradeRows.h"

#include <algorithm>

#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "state/PlayerData.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

constexpr CarrierUpgradeRows::Looks kRows{{
    {UpgradePopupArt::kIconCourier, "Delivery men"},
    {UpgradePopupArt::kIconCrate, "Total capacity"},
    {UpgradePopupArt::kIconRate, "Income per sec"},
}};

}  // namespace

ShopUpgradeRows::ShopUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem, Purchases& purchases)
    : _playerData(playerData), _deliverySystem(deliverySystem), _purchases(purchases) {}

std::string_view ShopUpgradeRows::Icon() const {
    return UpgradePopupArt::kIconWarehouse;
}

const CarrierUpgradeRows::Looks& ShopUpgradeRows::RowLooks() const {
    return kRows;
}

// The first delivery man stands for the whole crew. Null while there are none, so callers must
// check.
Porter* ShopUpgradeRows::Carrier() const {
    const auto& men = _deliverySystem.DeliveryManPorters();
    return men.empty() ? nullptr : men.front();
}

const LNReactiveProperty& ShopUpgradeRows::Capacity() const {
    return _deliverySystem.TotalDeliveryCapacity();
}

// Points into the current settings rather than at a copy, so fetch it again instead of keeping it.
// Null without settings.
const std::vector<PorterMilestone>* ShopUpgradeRows::Milestones() const {
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    return settings != nullptr ? &settings->deliveryManSettings.capacityMilestones : nullptr;
}

PurchaseQuote ShopUpgradeRows::Quote(BuyAmount amount) const {
    return _purchases.QuoteWarehouseLevels(amount);
}

PurchaseResult ShopUpgradeRows::Buy(BuyAmount amount) {
    return _purchases.UpgradeWarehouseLevels(amount);
}

void ShopUpgradeRows::Fill(UpgradePopupView& view, const Porter& man, int level, int levels,
                           const LargeNumber& capacity) {
    // The figures after the span the switch buys: every man at the level
    // reached, and those hired on the way.
    const int after = level + levels;
    // With a hire at level 10, going from level 9 by 2 levels checks 10 and 11 and gives 1.
    const int hires = HiresBetween(level, levels);
    const int men = static_cast<int>(_deliverySystem.DeliveryManPorters().size());
    UpgradeTexts::SetNumber(*view.RowAt(0).value, _amount, "", men);
    UpgradeTexts::SetNumber(*view.RowAt(0).delta, _amountDelta, "+", hires);
    UpgradeTexts::SetAmount(*view.RowAt(1).value, _capacityText, capacity, -1);
    UpgradeTexts::SetAmount(*view.RowAt(2).value, _aps, _deliverySystem.ShopDeliveryAps().Value(), 2);

    // A longer span is worked out as the whole crew at the level reached, less today's total. With
    // 3 men, 1 hire, 100 per man at that level and 240 now, it is 100 * 4 - 240 = 160.
    const LargeNumber increase =
        levels == 1 ? _deliverySystem.CalculateNextLevelDeliveryCapacity() - capacity
                    : man.CalculateCapacityForLevel(after) * static_cast<double>(men + hires) - capacity;
    UpgradeTexts::SetIncrease(*view.RowAt(1).delta, _capacityDelta, increase, -1);
    UpgradeTexts::SetIncrease(*view.RowAt(2).delta, _apsDelta, increase * IDeliverySystem::kDeliveryApsShare, 2);
}

// Asks for the single upgrade's quote, so the arrow doesn't depend on the bulk amount chosen in
// the popup.
void ShopUpgradeRows::UpdateArrow() {
    _deliverySystem.ShopUpdateEnabled(_purchases.QuoteWarehouseUpgrade().affordable);
}

int ShopUpgradeRows::HiresBetween(int level, int levels) const {
    int hires = 0;
    // Starts one past `level`, whose own hire has already happened, and includes the last level
    // bought. Zero levels give no hires.
    for (int l = level + 1; l <= level + levels; ++l) hires += HiresAt(l) ? 1 : 0;
    return hires;
}

bool ShopUpgradeRows::HiresAt(int level) const {
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (settings == nullptr) return false;
    const auto& hires = settings->deliveryManSettings.incrementPorterMilestones;
    return std::find(hires.begin(), hires.end(), level) != hires.end();
}

}  // namespace rf
