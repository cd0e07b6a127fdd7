#pragma once

#include <string>

#include "screens/popups/upgrade/CarrierUpgradePopup.h"

namespace rf {

// The warehouse's rows: the number of delivery men, their total capacity
// and the warehouse's income per second with what the chosen span adds
// (the preview's). A level raises every delivery man; the first one's level
// is the warehouse's.
class WarehouseUpgradeRows final : public CarrierUpgradeRows {
public:
    WarehouseUpgradeRows(PlayerData& playerData, IDeliverySystem& deliverySystem, Purchases& purchases);

    Msg Title() const override { return Msg("Warehouse upgrade"); }
    std::string_view Icon() const override;
    const Looks& RowLooks() const override;
    Porter* Carrier() const override;
    const LNReactiveProperty& Capacity() const override;
    PurchaseQuote Quote(BuyAmount amount) const override;
    PurchaseResult Buy(BuyAmount amount) override;
    CarrierLevelPreview Preview(int levels) const override { return _preview.Warehouse(levels); }
    int TopLevel() const override { return _preview.TopLevel(); }
    void Fill(UpgradePopupView& view, const CarrierLevelPreview& preview) override;
    void UpdateArrow() override;
    // A level that hires a man is sounded by the delivery system itself.
    bool SoundsItself(const CarrierLevelPreview& preview) const override { return preview.hires > 0; }

private:
    IDeliverySystem& _deliverySystem;
    Purchases& _purchases;
    CarrierPreview _preview;
    std::string _amount, _amountDelta, _capacityText, _capacityDelta, _aps, _apsDelta;
};

}  // namespace rf
