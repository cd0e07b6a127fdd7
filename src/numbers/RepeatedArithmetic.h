#pragma once

#include <cstdint>

#include "numbers/LargeNumber.h"

namespace rf {

// The same addition or subtraction made many times in a row, with the very
// result (bit for bit) of making it one call after another, in a number of
// steps that grows only with the logarithm of the count. A carrier that
// repeats its cycle through a long absence settles its loads this way.
//
// Within one binary exponent range of the coefficient every call rounds the
// amount to the same grid, so the sum grows by the same step each time; the
// calls that cross into another range (or another magnitude) are made one by
// one, exactly as the game makes them.
class RepeatedArithmetic {
public:
    // `times` calls of LargeNumber::AddNonAlloc(value, value, amount).
    static LargeNumber Add(LargeNumber value, const LargeNumber& amount, int64_t times);
    // `times` calls of LargeNumber::SubNonAlloc(value, value, amount).
    static LargeNumber Sub(LargeNumber value, const LargeNumber& amount, int64_t times);

    // `times` steps of x = x + step in doubles while every result stays in
    // [low, high); returns how many were made (the first that would leave
    // the range is not). Exposed for its tests.
    static int64_t RepeatInRange(double& x, double step, int64_t times, double low, double high);

private:
    static LargeNumber Repeat(LargeNumber value, const LargeNumber& amount, int64_t times, bool subtract);
};

}  // namespace rf
