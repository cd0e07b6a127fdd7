/*
 * Supplies the lift's side of a carrier upgrade popup. Quotes and purchases go straight to the
 * purchases object, the carrier is the delivery system's main porter, and a ready-made preview is
 * written into the view's rows. Nothing here works out a price or changes a level itself.
 */
#include "screens/popups/upgrade/LiftUpgradeRows.h"

#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// The order is a contract with Fill, which writes capacity into row 0, speed into row 1 and income
// into row 2; moving an entry here means moving its index there.
constexpr CarrierUpgradeRows::Looks kRows{{
    {UpgradePopupArt::kIconCrate, Msg("Capacity")},
    {UpgradePopupArt::kIconSpeed, Msg("Speed")},
    {UpgradePopupArt::kIconLoading, Msg("Loading per sec")},
}};

}  // namespace

LiftUpgradeRows::LiftUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem, Purchases& purchases)
    : _deliverySystem(deliverySystem), _purchases(purchases), _preview(playerData, deliverySystem) {}

std::string_view LiftUpgradeRows::Icon() const {
    return UpgradePopupArt::kIconElevator;
}

const CarrierUpgradeRows::Looks& LiftUpgradeRows::RowLooks() const {
    return kRows;
}

Porter* LiftUpgradeRows::Carrier() const {
    return _deliverySystem.GetMainPorter();
}

// Precondition: the delivery system has a main porter, because the pointer is dereferenced without
// a check.
const LNReactiveProperty& LiftUpgradeRows::Capacity() const {
    return Carrier()->Capacity();
}

PurchaseQuote LiftUpgradeRows::Quote(BuyAmount amount) const {
    return _purchases.QuoteLiftLevels(amount);
}

PurchaseResult LiftUpgradeRows::Buy(BuyAmount amount) {
    return _purchases.UpgradeLiftLevels(amount);
}

void LiftUpgradeRows::Fill(UpgradePopupView& view, const CarrierLevelPreview& preview) {
    UpgradeTexts::SetAmount(*view.RowAt(0).value, _capacityText, preview.capacity, -1);
    UpgradeTexts::SetIncrease(*view.RowAt(0).delta, _capacityDelta, preview.capacityGain, -1);
    UpgradeTexts::SetDecimal(*view.RowAt(1).value, _speed, "", preview.speed);
    // The preview carries the speed after the purchase rather than its gain, so the difference is
    // taken here: 1.5 now and 1.75 after shows "+0.25".
    UpgradeTexts::SetDecimal(*view.RowAt(1).delta, _speedDelta, "+", preview.speedAfter - preview.speed);
    UpgradeTexts::SetAmount(*view.RowAt(2).value, _loading, preview.income, -1);
    UpgradeTexts::SetIncrease(*view.RowAt(2).delta, _loadingDelta, preview.incomeGain, -1);
}

void LiftUpgradeRows::UpdateArrow() {
    // Uses the quote that takes no amount, so the arrow does not depend on the bulk choice made in
    // the popup.
    _deliverySystem.LiftUpdateEnabled(_purchases.QuoteLiftUpgrade().affordable);
}

}  // namespace rf
