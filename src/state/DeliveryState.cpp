#include "state/DeliveryState.h"

namespace rf {

void DeliveryState::IncrementMoney(const LargeNumber& amount) {
    warehousMoney.SetValue(warehousMoney.Value() + amount);
}

// Clearing uses a true zero rather than the stored zeroLN, which a damaged
// save could hold as something else.
void DeliveryState::DecrementAmount(const LargeNumber& amount) {
    if (amount >= warehousMoney.Value()) {
        warehousMoney.SetValueAndForceNotify(LargeNumber{});
    } else {
        warehousMoney.SetValue(warehousMoney.Value() - amount);
    }
}

void DeliveryState::DecrementAmountTimes(const LargeNumber& amount, int64_t times) {
    warehousMoney.SetValue(AfterDecrements(warehousMoney.Value(), amount, times));
}

void DeliveryState::ClearMoney() {
    warehousMoney.SetValueAndForceNotify(LargeNumber{});
}

}  // namespace rf
