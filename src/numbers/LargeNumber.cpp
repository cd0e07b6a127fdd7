/*
 * Does the heavier arithmetic on coefficient and magnitude pairs: the normalising loops, the
 * signed comparison, products of many factors, powers, roots and conversion to a plain double.
 * Operations work on raw coefficients first and normalise once at the end, with magnitudes summed
 * in 64 bits so that the sum cannot overflow before WrapMagnitude narrows it. The inline Normalise
 * and the ordering operators in the header come here only for the cases their short paths leave
 * over.
 */
#include "numbers/LargeNumber.h"

#include <cmath>

#include "numbers/FloatChars.h"

namespace rf {

namespace detail {

LargeNumber NormaliseSlow(double c, int64_t m) {
    // Both values would keep one of the loops below running forever. Infinity becomes zero, so a
    // non-zero amount divided by zero gives zero.
    if (c == 0.0 || std::isinf(c)) {
        return LargeNumber::Raw(0.0, 0);
    }
    if (std::isnan(c)) {
        return LargeNumber::Raw(c, WrapMagnitude(m));
    }
    while (std::fabs(c) < 1.0) {
        c *= 1000.0;
        --m;
    }
    while (std::fabs(c) >= 1000.0) {
        c /= 1000.0;
        ++m;
    }
    return LargeNumber::Raw(c, WrapMagnitude(m));
}

int CompareSteps(const LargeNumber& self, const LargeNumber& other) {
    const double c = self.coefficient;
    const double oc = other.coefficient;
    if (oc < 0.0 && c >= 0.0) {
        return 1;
    }
    if (oc > 0.0 && c <= 0.0) {
        return -1;
    }
    if (c == 0.0 && oc == 0.0) {
        return 0;
    }
    if (oc == 0.0) {
        return c > 0.0 ? 1 : -1;
    }
    // Among negative amounts the higher magnitude is the smaller one: -5 at magnitude 2 orders
    // below -5 at magnitude 1.
    if (self.magnitude != other.magnitude) {
        const bool positive = c > 0.0;
        const bool selfLarger = self.magnitude > other.magnitude;
        return (selfLarger == positive) ? 1 : -1;
    }
    // Six decimals count and the rest is cut off, so 1.2345678 and 1.2345671 both give 1234567 and
    // compare equal.
    const int32_t mine = TruncToInt(c * 1000000.0);
    const int32_t theirs = TruncToInt(oc * 1000000.0);
    return (mine > theirs) - (mine < theirs);
}

}  // namespace detail

LargeNumber& LargeNumber::Recalculate(double c, int32_t m) {
    *this = detail::Normalise(c, m);
    return *this;
}

LargeNumber& LargeNumber::Abs() {
    coefficient = std::fabs(coefficient);
    return *this;
}

// An empty list gives one, the neutral product.
LargeNumber LargeNumber::MulNonAlloc(LargeNumber, std::span<const LargeNumber> factors) {
    double c = 1.0;
    int64_t m = 0;
    for (const LargeNumber& f : factors) {
        c *= f.coefficient;
        m += f.magnitude;
    }
    return detail::Normalise(c, m);
}

LargeNumber LargeNumber::MulNonAlloc(LargeNumber result, std::initializer_list<LargeNumber> factors) {
    return MulNonAlloc(result, std::span<const LargeNumber>(factors.begin(), factors.size()));
}

LargeNumber LargeNumber::PowerNonAlloc(LargeNumber, const LargeNumber& a, int n) {
    if (n <= 0) {
        return detail::Normalise(1.0, 0);
    }
    double c = 1.0;
    for (int i = 0; i < n; ++i) {
        c *= a.coefficient;
    }
    // Magnitudes multiply by the exponent: 2 at magnitude 3 to the fourth power is 16 at magnitude
    // 12.
    return detail::Normalise(c, static_cast<int64_t>(n) * a.magnitude);
}

// The magnitude has to be even before it is halved, so an odd one hands a factor of 1000 to the
// coefficient: 4 at magnitude 3 becomes 4000 at 2, whose root is about 63.2 at magnitude 1.
LargeNumber LargeNumber::SQRT(LargeNumber, const LargeNumber& a) {
    int64_t m = a.magnitude;
    double c = a.coefficient;
    // C++ remainders take the dividend's sign, so odd negative magnitudes give -1.
    if (m % 2 == 1) {
        c *= 1000.0;
        m -= 1;
    } else if (m % 2 == -1) {
        c /= 1000.0;
        m += 1;
    }
    return detail::Normalise(std::sqrt(c), m / 2);
}

int32_t LargeNumber::GetHashCode() const {
    const uint64_t bits = BitCast<uint64_t>(coefficient);
    const uint32_t h = static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
    // Summed in unsigned arithmetic, where overflow wraps instead of being undefined.
    const uint32_t sum = 8993u + 23u * h + static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(sum);
}

double LargeNumber::Standard() const {
    if (magnitude == 0) {
        return coefficient;
    }
    // For a large magnitude the power is infinite, and infinity times zero would be NaN.
    if (coefficient == 0.0) {
        return 0.0;
    }
    return std::pow(10.0, 3.0 * magnitude) * coefficient;
}

double LargeNumber::TryParseToDouble() const {
    // Deliberately the cheap single-precision power: 10^12 becomes
    // 999,999,995,904 and magnitude 13 on overflows to infinity.
    const float p = static_cast<float>(std::pow(10.0, 3.0 * magnitude));
    return static_cast<double>(p) * coefficient;
}

}  // namespace rf
