/*
 * Supplies what is particular to the lift in a carrier upgrade popup: icons and captions, the
 * porter whose stats are read, and the text of three rows. Quotes and purchases are passed
 * straight to Purchases, so no price is worked out here. The stats come from the porter's own
 * formulas, evaluated at the current level and at the level after the purchase.
 */
#include "screens/popups/upgrade/WarehouseUpgradeRows.h"

#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "state/PlayerData.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// The order is fixed by Fill, which writes capacity to row 0, speed to row 1 and loading to row 2.
constexpr CarrierUpgradeRows::Looks kRows{{
    {UpgradePopupArt::kIconCrate, "Capacity"},
    {UpgradePopupArt::kIconSpeed, "Speed"},
    {UpgradePopupArt::kIconLoading, "Loading per sec"},
}};

}  // namespace

WarehouseUpgradeRows::WarehouseUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem,
                                           Purchases& purchases)
    : _playerData(playerData), _deliverySystem(deliverySystem), _purchases(purchases) {}

std::string_view WarehouseUpgradeRows::Icon() const {
    return UpgradePopupArt::kIconElevator;
}

const CarrierUpgradeRows::Looks& WarehouseUpgradeRows::RowLooks() const {
    return kRows;
}

Porter* WarehouseUpgradeRows::Carrier() const {
    return _deliverySystem.GetMainPorter();
}

// Needs the delivery system to have a main porter already.
const LNReactiveProperty& WarehouseUpgradeRows::Capacity() const {
    return Carrier()->Capacity();
}

// Points into the current settings rather than at a copy, so the result is good only as long as
// they are; null while there are none.
const std::vector<PorterMilestone>* WarehouseUpgradeRows::Milestones() const {
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    return settings != nullptr ? &settings->porterSettings.porterMilestones : nullptr;
}

PurchaseQuote WarehouseUpgradeRows::Quote(BuyAmount amount) const {
    return _purchases.QuoteLiftLevels(amount);
}

PurchaseResult WarehouseUpgradeRows::Buy(BuyAmount amount) {
    return _purchases.UpgradeLiftLevels(amount);
}

// The increases span the whole purchase: at level 10 with levels 5, the stats of level 15 are
// compared with those of level 10. The current capacity is the one passed in, while both speeds
// are calculated from the levels.
void WarehouseUpgradeRows::Fill(UpgradePopupView& view, const Porter& lift, int level, int levels,
                                const LargeNumber& capacity) {
    const int after = level + levels;
    UpgradeTexts::SetAmount(*view.RowAt(0).value, _capacityText, capacity, -1);
    const LargeNumber increase = lift.CalculateCapacityForLevel(after) - capacity;
    UpgradeTexts::SetIncrease(*view.RowAt(0).delta, _capacityDelta, increase, -1);

    const float speed = lift.CalculateMovementSpeed(level);
    const float nextSpeed = lift.CalculateMovementSpeed(after);
    UpgradeTexts::SetDecimal(*view.RowAt(1).value, _speed, "", speed);
    UpgradeTexts::SetDecimal(*view.RowAt(1).delta, _speedDelta, "+", nextSpeed - speed);

    // Loading is a fixed share of capacity, so its increase is the same share of the capacity
    // increase.
    UpgradeTexts::SetAmount(*view.RowAt(2).value, _loading, capacity * Porter::kLoadingShare, -1);
    UpgradeTexts::SetIncrease(*view.RowAt(2).delta, _loadingDelta, increase * Porter::kLoadingShare, -1);
}

// Asks for the plain lift quote, not one for a BuyAmount, so the arrow doesn't depend on how many
// levels a buyer has selected.
void WarehouseUpgradeRows::UpdateArrow() {
    _deliverySystem.WarehouseUpdateEnabled(_purchases.QuoteLiftUpgrade().affordable);
}

}  // namespace rf
