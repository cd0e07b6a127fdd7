/*
 * Gives a carrier upgrade popup its warehouse content by forwarding to two services. The carrier
 * and the capacity come from the delivery system, prices and purchases go through the purchases,
 * and Fill writes the preview's figures for a span of levels into the view's rows. It keeps
 * references to both services, so they must outlive it.
 */
#include "screens/popups/upgrade/WarehouseUpgradeRows.h"

#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// The order is tied to Fill, which addresses these rows by index 0, 1 and 2; reorder both
// together.
constexpr CarrierUpgradeRows::Looks kRows{{
    {UpgradePopupArt::kIconCourier, Msg("Delivery men")},
    {UpgradePopupArt::kIconCrate, Msg("Total capacity")},
    {UpgradePopupArt::kIconRate, Msg("Income per sec")},
}};

}  // namespace

WarehouseUpgradeRows::WarehouseUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem,
                                           Purchases& purchases)
    : _deliverySystem(deliverySystem), _purchases(purchases), _preview(playerData, deliverySystem) {}

std::string_view WarehouseUpgradeRows::Icon() const {
    return UpgradePopupArt::kIconWarehouse;
}

const CarrierUpgradeRows::Looks& WarehouseUpgradeRows::RowLooks() const {
    return kRows;
}

// Null while there are no delivery men, so a caller has to check before using it.
Porter* WarehouseUpgradeRows::Carrier() const {
    const auto& men = _deliverySystem.DeliveryManPorters();
    return men.empty() ? nullptr : men.front();
}

const LNReactiveProperty& WarehouseUpgradeRows::Capacity() const {
    return _deliverySystem.TotalDeliveryCapacity();
}

PurchaseQuote WarehouseUpgradeRows::Quote(BuyAmount amount) const {
    return _purchases.QuoteWarehouseLevels(amount);
}

PurchaseResult WarehouseUpgradeRows::Buy(BuyAmount amount) {
    return _purchases.UpgradeWarehouseLevels(amount);
}

void WarehouseUpgradeRows::Fill(UpgradePopupView& view, const CarrierLevelPreview& preview) {
    UpgradeTexts::SetNumber(*view.RowAt(0).value, _amount, "", preview.carriers);
    UpgradeTexts::SetNumber(*view.RowAt(0).delta, _amountDelta, "+", preview.hires);
    UpgradeTexts::SetAmount(*view.RowAt(1).value, _capacityText, preview.capacity, -1);
    UpgradeTexts::SetAmount(*view.RowAt(2).value, _aps, preview.income, 2);
    UpgradeTexts::SetIncrease(*view.RowAt(1).delta, _capacityDelta, preview.capacityGain, -1);
    UpgradeTexts::SetIncrease(*view.RowAt(2).delta, _apsDelta, preview.incomeGain, 2);
}

// This quote takes no BuyAmount, so the arrow follows the cash and not the amount picked in the
// popup.
void WarehouseUpgradeRows::UpdateArrow() {
    _deliverySystem.WarehouseUpdateEnabled(_purchases.QuoteWarehouseUpgrade().affordable);
}

}  // namespace rf
