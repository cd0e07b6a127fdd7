#include "numbers/RepeatedArithmetic.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {

int Exponent(double x) {
    int e = 0;
    std::frexp(x, &e);
    return e;
}

}  // namespace

int64_t RepeatedArithmetic::RepeatInRange(double& x, double step, int64_t times, double low, double high) {
    int64_t done = 0;
    // The rounded increment of the last call, while it stayed in one
    // exponent range, and how many calls in a row gave it.
    double last = 0.0;
    int same = 0;
    while (done < times) {
        const double next = x + step;
        if (!(next >= low && next < high)) {
            break;
        }
        const bool oneRange = Exponent(x) == Exponent(next);
        const double increment = next - x;
        same = oneRange ? (same > 0 && increment == last ? same + 1 : 1) : 0;
        last = increment;
        x = next;
        ++done;
        if (same < 2) {
            continue;
        }
        if (increment == 0.0) {
            // The step is lost below the coefficient's last bit: nothing changes.
            return times;
        }
        // Two equal increments inside one range: a tie rounds to even, so the
        // first call there may differ, every later one repeats the second.
        // The range ends a grid step short of its bounds, so no result is
        // rounded on the neighbouring range's grid.
        const int e = Exponent(x);
        const double rangeLow = std::max(std::ldexp(0.5, e), low);
        const double rangeHigh = std::min(std::ldexp(1.0, e), high);
        const double room = increment > 0.0 ? (rangeHigh - x) / increment : (x - rangeLow) / -increment;
        auto more = static_cast<int64_t>(std::min(std::ceil(room), static_cast<double>(times - done))) - 1;
        const auto fits = [&](int64_t n) {
            const double y = x + static_cast<double>(n) * increment;
            return increment > 0.0 ? y < rangeHigh : y > rangeLow;
        };
        while (more > 0 && !fits(more)) {
            --more;
        }
        if (more > 0) {
            x += static_cast<double>(more) * increment;
            done += more;
        }
        same = 0;
    }
    return done;
}

LargeNumber RepeatedArithmetic::Repeat(LargeNumber value, const LargeNumber& amount, int64_t times, bool subtract) {
    while (times > 0) {
        const int64_t apart = static_cast<int64_t>(value.magnitude) - amount.magnitude;
        const bool normalised = value.coefficient >= 1.0 && value.coefficient < 1000.0;
        if (normalised && amount.coefficient > 0.0 && apart >= 0) {
            if (apart >= LargeNumber::kPowersCount) {
                // Too small to count at all.
                return value;
            }
            // The addend as each call computes it.
            const double scaled = apart == 0 ? amount.coefficient : amount.coefficient / LargeNumber::Powers[apart];
            double c = value.coefficient;
            times -= RepeatInRange(c, subtract ? -scaled : scaled, times, 1.0, 1000.0);
            value = LargeNumber::Raw(c, value.magnitude);
            if (times == 0) {
                break;
            }
        }
        // Into another magnitude, or a case the ranges do not cover: one call.
        value = subtract ? LargeNumber::SubNonAlloc({}, value, amount) : LargeNumber::AddNonAlloc({}, value, amount);
        --times;
    }
    return value;
}

LargeNumber RepeatedArithmetic::Add(LargeNumber value, const LargeNumber& amount, int64_t times) {
    return Repeat(value, amount, times, false);
}

LargeNumber RepeatedArithmetic::Sub(LargeNumber value, const LargeNumber& amount, int64_t times) {
    return Repeat(value, amount, times, true);
}

}  // namespace rf
