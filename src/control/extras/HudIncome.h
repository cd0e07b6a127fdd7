#pragma once

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"

namespace rf {

class CashRate;

// The income the HUD shows. Once a line is run by a manager it is the
// managed lines' boosted income; before that (the tutorial, the first
// minutes) that reads 0 while every tap brings cash, so the HUD shows the
// cash actually earned per second (CashRate's last minute), marked as
// measured. Main thread; a warm Update allocates nothing.
class HudIncome {
public:
    // The measured figure is refreshed this often, so it does not flicker.
    static constexpr double kRefreshSeconds = 1.0;

    // Both must outlive this.
    HudIncome(const LNReactiveProperty& managedIncome, const CashRate& rate);

    // Once per frame, after the rate has seen the frame's time.
    void Update(double deltaSeconds);

    // Cash per second to show.
    const LNReactiveProperty& Amount() const { return _amount; }
    // true while Amount is the measured rate, not the managed income.
    const ReactiveProperty<bool>& IsMeasured() const { return _measured; }

private:
    const LNReactiveProperty& _managed;
    const CashRate& _rate;
    LNReactiveProperty _amount;
    ReactiveProperty<bool> _measured{true};
    double _sinceRefresh = kRefreshSeconds;
};

}  // namespace rf
