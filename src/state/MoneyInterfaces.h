#pragma once

#include <cstdint>

#include "numbers/LargeNumber.h"

namespace rf {

// What carriers take stock from. DecrementAmount never leaves a value below
// zero: taking at least what is there leaves zero, with a forced notification.
class MoneySource {
public:
    virtual ~MoneySource() = default;
    virtual void DecrementAmount(const LargeNumber& amount) = 0;
    virtual void ClearMoney() = 0;
    virtual const LargeNumber& Money() const = 0;
    virtual bool IsAvailable() const = 0;
    // `times` DecrementAmount(amount) calls in a row, to the bit, at once: a
    // carrier's repeated cycles through an absence. The caller keeps the
    // value above the amount through all of them.
    virtual void DecrementAmountTimes(const LargeNumber& amount, int64_t times) = 0;

protected:
    // What those calls leave of `value` (zero should the amount reach it).
    static LargeNumber AfterDecrements(const LargeNumber& value, const LargeNumber& amount, int64_t times);
};

// What carriers unload into.
class MoneyReceiver {
public:
    virtual ~MoneyReceiver() = default;
    virtual void IncrementMoney(const LargeNumber& amount) = 0;
};

}  // namespace rf
