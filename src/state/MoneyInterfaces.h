#pragma once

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
};

// What carriers unload into.
class MoneyReceiver {
public:
    virtual ~MoneyReceiver() = default;
    virtual void IncrementMoney(const LargeNumber& amount) = 0;
};

}  // namespace rf
