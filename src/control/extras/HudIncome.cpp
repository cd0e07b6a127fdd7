#include "control/extras/HudIncome.h"

#include "control/extras/CashRate.h"

namespace rf {

HudIncome::HudIncome(const LNReactiveProperty& managedIncome, const CashRate& rate)
    : _managed(managedIncome), _rate(rate) {}

void HudIncome::Update(double deltaSeconds) {
    const LargeNumber& managed = _managed.Value();
    if (managed > LargeNumber{}) {
        // The flag first: a view formatting on the amount's change reads it.
        _measured.SetValue(false);
        _amount.SetValue(managed);
        _sinceRefresh = kRefreshSeconds;
        return;
    }
    _sinceRefresh += deltaSeconds;
    if (_measured.Value() && _sinceRefresh < kRefreshSeconds) return;
    _sinceRefresh = 0.0;
    _measured.SetValue(true);
    _amount.SetValue(_rate.PerSecond());
}

}  // namespace rf
