#pragma once

#include <string>

#include "screens/popups/upgrade/CarrierUpgradePopup.h"

namespace rf {

// The warehouse's rows: the number of delivery men, their total capacity
// and the warehouse's income per second with their increase at the next
// level. A level raises every delivery man; the first one's level is the
// warehouse's.
class ShopUpgradeRows final : public CarrierUpgradeRows {
public:
    ShopUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem, Purchases& purchases);

    std::string_view Title() const override { return "Warehouse upgrade"; }
    std::string_view Icon() const override;
    const Looks& RowLooks() const override;
    Porter* Carrier() const override;
    const LNReactiveProperty& Capacity() const override;
    const std::vector<PorterMilestone>* Milestones() const override;
    PurchaseQuote Quote(BuyAmount amount) const override;
    PurchaseResult Buy(BuyAmount amount) override;
    void Fill(UpgradePopupView& view, const Porter& man, int level, int levels, const LargeNumber& capacity) override;
    void UpdateArrow() override;
    // A level that hires a man is sounded by the delivery system itself.
    bool SoundsItself(int level, int levels) const override { return HiresBetween(level, levels) > 0; }

private:
    // The delivery men hired by buying `levels` after `level`.
    int HiresBetween(int level, int levels) const;
    // Whether reaching `level` hires one more delivery man.
    bool HiresAt(int level) const;

    PlayerData& _playerData;
    IDeliverySystem& _deliverySystem;
    Purchases& _purchases;
    std::string _amount, _amountDelta, _capacityText, _capacityDelta, _aps, _apsDelta;
};

}  // namespace rf
