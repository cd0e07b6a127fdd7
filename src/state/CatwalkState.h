/*
 * Holds the saved values of one line and implements both money interfaces over a single reactive
 * balance, so whoever adds money and whoever takes it work on the same number. Availability
 * follows is_active, which is false until something sets it.
 */
#pragma once

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/MoneyInterfaces.h"

namespace rf {

// The persisted record of one production line. Field names are the save
// file's.
class CatwalkState final : public MoneySource, public MoneyReceiver {
public:
    LNReactiveProperty catwalkMoney;
    int upgradeLevel = 0;
    int levelCount = 0;
    int started_at = 0;
    bool is_auto = false;
    int id = 0;
    bool is_active = false;
    LargeNumber prestige;
    int lastSaveTime = 0;
    // ClearMoney sets the balance to this value.
    LargeNumber zeroLN;

    void IncrementMoney(const LargeNumber& amount) override;
    void DecrementAmount(const LargeNumber& amount) override;
    void DecrementAmountTimes(const LargeNumber& amount, int64_t times) override;
    void ClearMoney() override;
    const LargeNumber& Money() const override { return catwalkMoney.Value(); }
    bool IsAvailable() const override { return is_active; }
};

}  // namespace rf
