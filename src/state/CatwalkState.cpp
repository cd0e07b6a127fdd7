/*
 * Changes a production line's balance, with each change going through the reactive property rather
 * than a plain field.
 */
#include "state/CatwalkState.h"

namespace rf {

void CatwalkState::IncrementMoney(const LargeNumber& amount) {
    catwalkMoney.SetValue(catwalkMoney.Value() + amount);
}

void CatwalkState::DecrementAmount(const LargeNumber& amount) {
    // Asking for the whole balance or more empties it: 10 taken from 7 leaves 0, not -3.
    if (amount >= catwalkMoney.Value()) {
        catwalkMoney.SetValueAndForceNotify(LargeNumber{});
    } else {
        catwalkMoney.SetValue(catwalkMoney.Value() - amount);
    }
}

void CatwalkState::DecrementAmountTimes(const LargeNumber& amount, int64_t times) {
    catwalkMoney.SetValue(AfterDecrements(catwalkMoney.Value(), amount, times));
}

void CatwalkState::ClearMoney() {
    catwalkMoney.SetValueAndForceNotify(zeroLN);
}

}  // namespace rf
