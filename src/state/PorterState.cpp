#include "state/PorterState.h"

namespace rf {

void PorterState::IncrementAmount(const LargeNumber& amount) {
    porterMoney.SetValue(porterMoney.Value() + amount);
}

// Clearing uses a true zero rather than the stored zeroLN, which a damaged
// save could hold as something else.
void PorterState::DecrementAmount(const LargeNumber& amount) {
    if (amount >= porterMoney.Value()) {
        porterMoney.SetValueAndForceNotify(LargeNumber{});
    } else {
        porterMoney.SetValue(porterMoney.Value() - amount);
    }
}

void PorterState::ClearMoney() {
    porterMoney.SetValueAndForceNotify(LargeNumber{});
}

}  // namespace rf
