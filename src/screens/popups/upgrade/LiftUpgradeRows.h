/*
 * Adapts the lift to the interface through which a shared carrier popup reads its title, rows,
 * quotes and previews. The answers come from the delivery system, the purchases and a preview
 * helper, all reached through this object.
 */
#pragma once

#include <string>

#include "screens/popups/upgrade/CarrierUpgradePopup.h"

namespace rf {

// The lift's ("Elevator") rows: capacity, movement speed and loading speed
// with their increase at the next level.
class LiftUpgradeRows final : public CarrierUpgradeRows {
public:
    LiftUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem, Purchases& purchases);

    Msg Title() const override { return Msg("Elevator upgrade"); }
    std::string_view Icon() const override;
    const Looks& RowLooks() const override;
    Porter* Carrier() const override;
    const LNReactiveProperty& Capacity() const override;
    PurchaseQuote Quote(BuyAmount amount) const override;
    PurchaseResult Buy(BuyAmount amount) override;
    CarrierLevelPreview Preview(int levels) const override { return _preview.Lift(levels); }
    int TopLevel() const override { return _preview.TopLevel(); }
    void Fill(UpgradePopupView& view, const CarrierLevelPreview& preview) override;
    void UpdateArrow() override;

private:
    // Held by reference, so the delivery system and the purchases must outlive this object.
    IDeliverySystem& _deliverySystem;
    Purchases& _purchases;
    CarrierPreview _preview;
    // One buffer for each text that Fill writes, kept between refreshes so their memory is reused.
    std::string _capacityText, _capacityDelta, _speed, _speedDelta, _loading, _loadingDelta;
};

}  // namespace rf
