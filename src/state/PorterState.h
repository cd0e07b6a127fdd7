#pragma once

#include <cstdint>
#include <functional>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"

namespace rf {

// The persisted record of the lift or of one delivery man. Field names are
// the save file's. A carrier is never a money source itself: it moves stock
// from its sources to its receiver through these operations.
class PorterState {
public:
    LNReactiveProperty porterMoney;
    int32_t porterLevel = 0;
    bool isDeliveryMan = false;
    ReactiveProperty<float> progressDistance{0.0f};
    LargeNumber zeroLN;
    bool is_auto = false;
    float startTimeDelay = 0.0f;
    int32_t id = 0;
    ReactiveProperty<float> simulatedTime{0.0f};
    LargeNumber offlineCapacitor;

    // Called when the carrier finishes its next cycle; not persisted.
    std::function<void()> OnFinishCycle;

    const LargeNumber& Money() const { return porterMoney.Value(); }

    void IncrementAmount(const LargeNumber& amount);
    // Taking at least the load leaves zero, with a forced notification.
    void DecrementAmount(const LargeNumber& amount);
    // Zero, with a forced notification.
    void ClearMoney();
};

}  // namespace rf
