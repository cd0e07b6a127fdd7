/*
 * Works out in one step what repeated withdrawals leave, with a plain zero for results not above
 * zero.
 */
#include "state/MoneyInterfaces.h"

#include "numbers/RepeatedArithmetic.h"

namespace rf {

LargeNumber MoneySource::AfterDecrements(const LargeNumber& value, const LargeNumber& amount, int64_t times) {
    const LargeNumber left = RepeatedArithmetic::Sub(value, amount, times);
    return left.coefficient > 0.0 ? left : LargeNumber{};
}

}  // namespace rf
