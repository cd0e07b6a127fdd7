/*
 * Declares the lift's implementation of the row interface that a carrier upgrade popup works
 * through. It owns only its text strings and reaches the porter, the settings and the prices
 * through references on each call.
 */
#pragma once

#include <string>

#include "screens/popups/upgrade/CarrierUpgradePopup.h"

namespace rf {

// The lift's ("Elevator") rows: capacity, movement speed and loading speed
// with their increase at the next level.
class WarehouseUpgradeRows final : public CarrierUpgradeRows {
public:
    WarehouseUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem, Purchases& purchases);

    std::string_view Title() const override { return "Elevator upgrade"; }
    std::string_view Icon() const override;
    const Looks& RowLooks() const override;
    Porter* Carrier() const override;
    const LNReactiveProperty& Capacity() const override;
    const std::vector<PorterMilestone>* Milestones() const override;
    PurchaseQuote Quote(BuyAmount amount) const override;
    PurchaseResult Buy(BuyAmount amount) override;
    void Fill(UpgradePopupView& view, const Porter& lift, int level, int levels, const LargeNumber& capacity) override;
    void UpdateArrow() override;

private:
    // Held by reference, so these three must outlive the rows.
    PlayerData& _playerData;
    IDeliverySystem& _deliverySystem;
    Purchases& _purchases;
    // One string per text that Fill writes, kept between calls and handed to UpgradeTexts together
    // with the text it belongs to.
    std::string _capacityText, _capacityDelta, _speed, _speedDelta, _loading, _loadingDelta;
};

}  // namespace rf
