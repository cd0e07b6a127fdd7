#pragma once

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/MoneyInterfaces.h"

namespace rf {

// The persisted warehouse stock: the lift unloads into it, delivery men take
// from it. Field names are the save file's.
class DeliveryState final : public MoneySource, public MoneyReceiver {
public:
    LNReactiveProperty warehousMoney;
    LargeNumber zeroLN;

    void IncrementMoney(const LargeNumber& amount) override;
    void DecrementAmount(const LargeNumber& amount) override;
    void DecrementAmountTimes(const LargeNumber& amount, int64_t times) override;
    void ClearMoney() override;
    const LargeNumber& Money() const override { return warehousMoney.Value(); }
    bool IsAvailable() const override { return true; }
};

}  // namespace rf
