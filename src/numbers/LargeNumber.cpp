#include "numbers/LargeNumber.h"

#include <bit>
#include <cmath>
#include <limits>

namespace rf {

const double LargeNumber::Powers[LargeNumber::kPowersCount] = {
    1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21,
    1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45,
};

namespace {

// Magnitudes of absurd values (read from a damaged save, say) may leave the
// int range; wrap instead of invoking undefined behaviour.
int32_t Wrap(int64_t m) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m)));
}

LargeNumber Normalise(double c, int64_t m) {
    if (c == 0.0 || std::isinf(c)) {
        return LargeNumber::Raw(0.0, 0);
    }
    if (std::isnan(c)) {
        return LargeNumber::Raw(c, Wrap(m));
    }
    while (std::fabs(c) < 1.0) {
        c *= 1000.0;
        --m;
    }
    while (std::fabs(c) >= 1000.0) {
        c /= 1000.0;
        ++m;
    }
    return LargeNumber::Raw(c, Wrap(m));
}

// Truncation toward zero to a 32-bit integer; values the int cannot hold
// (only possible for unnormalised input) map to INT32_MIN like the x86
// conversion instruction does.
int32_t TruncToInt(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(x);
}

} // namespace

LargeNumber::LargeNumber(double value) : LargeNumber(Normalise(value, 0)) {}

LargeNumber::LargeNumber(double c, int32_t m) : LargeNumber(Normalise(c, m)) {}

LargeNumber LargeNumber::Fix(double c, int32_t m) { return Normalise(c, m); }

LargeNumber LargeNumber::FixNonAlloc(LargeNumber, double c, int32_t m) { return Normalise(c, m); }

LargeNumber& LargeNumber::Recalculate(double c, int32_t m) {
    *this = Normalise(c, m);
    return *this;
}

LargeNumber& LargeNumber::Abs() {
    coefficient = std::fabs(coefficient);
    return *this;
}

void LargeNumber::FindAdditionCM(const LargeNumber& a, const LargeNumber& b, double& c, int32_t& m) {
    c = a.coefficient;
    m = a.magnitude;
    const int64_t diff = static_cast<int64_t>(a.magnitude) - b.magnitude;
    if (diff == 0) {
        c = a.coefficient + b.coefficient;
    } else if (diff > 0) {
        if (diff < kPowersCount) {
            c = a.coefficient + b.coefficient / Powers[diff];
        }
    } else {
        m = b.magnitude;
        if (-diff < kPowersCount) {
            c = a.coefficient / Powers[-diff] + b.coefficient;
        } else {
            c = b.coefficient;
        }
    }
}

void LargeNumber::FindDividingCM(const LargeNumber& a, const LargeNumber& b, double& c, int32_t& m) {
    c = a.coefficient;
    m = a.magnitude;
    const int64_t diff = static_cast<int64_t>(a.magnitude) - b.magnitude;
    if (diff == 0) {
        c = a.coefficient - b.coefficient;
    } else if (diff > 0) {
        if (diff < kPowersCount) {
            c = a.coefficient - b.coefficient / Powers[diff];
        }
    } else {
        m = b.magnitude;
        if (-diff < kPowersCount) {
            c = a.coefficient / Powers[-diff] - b.coefficient;
        } else {
            c = -b.coefficient;
        }
    }
}

LargeNumber LargeNumber::AddNonAlloc(LargeNumber, const LargeNumber& a, const LargeNumber& b) {
    double c;
    int32_t m;
    FindAdditionCM(a, b, c, m);
    return Normalise(c, m);
}

LargeNumber LargeNumber::SubNonAlloc(LargeNumber, const LargeNumber& a, const LargeNumber& b) {
    double c;
    int32_t m;
    FindDividingCM(a, b, c, m);
    return Normalise(c, m);
}

LargeNumber LargeNumber::MulNonAlloc(LargeNumber, std::span<const LargeNumber> factors) {
    double c = 1.0;
    int64_t m = 0;
    for (const LargeNumber& f : factors) {
        c *= f.coefficient;
        m += f.magnitude;
    }
    return Normalise(c, m);
}

LargeNumber LargeNumber::MulNonAlloc(LargeNumber result, std::initializer_list<LargeNumber> factors) {
    return MulNonAlloc(result, std::span<const LargeNumber>(factors.begin(), factors.size()));
}

LargeNumber LargeNumber::DivNonAlloc(LargeNumber, const LargeNumber& a, const LargeNumber& b) {
    return Normalise(a.coefficient / b.coefficient, static_cast<int64_t>(a.magnitude) - b.magnitude);
}

LargeNumber LargeNumber::MulDoubleNonAlloc(LargeNumber, const LargeNumber& a, double d) {
    return Normalise(a.coefficient * d, a.magnitude);
}

LargeNumber LargeNumber::PowerNonAlloc(LargeNumber, const LargeNumber& a, int n) {
    if (n <= 0) {
        return Normalise(1.0, 0);
    }
    double c = 1.0;
    for (int i = 0; i < n; ++i) {
        c *= a.coefficient;
    }
    return Normalise(c, static_cast<int64_t>(n) * a.magnitude);
}

LargeNumber LargeNumber::SQRT(LargeNumber, const LargeNumber& a) {
    int64_t m = a.magnitude;
    double c = a.coefficient;
    if (m % 2 == 1) {
        c *= 1000.0;
        m -= 1;
    } else if (m % 2 == -1) {
        c /= 1000.0;
        m += 1;
    }
    return Normalise(std::sqrt(c), m / 2);
}

int LargeNumber::CompareTo(const LargeNumber& other) const {
    if (other.coefficient < 0.0 && coefficient >= 0.0) {
        return 1;
    }
    if (other.coefficient > 0.0 && coefficient <= 0.0) {
        return -1;
    }
    if (coefficient == 0.0 && other.coefficient == 0.0) {
        return 0;
    }
    if (other.coefficient == 0.0) {
        return coefficient > 0.0 ? 1 : -1;
    }
    if (magnitude != other.magnitude) {
        const bool positive = coefficient > 0.0;
        const bool selfLarger = magnitude > other.magnitude;
        return (selfLarger == positive) ? 1 : -1;
    }
    const int32_t mine = TruncToInt(coefficient * 1000000.0);
    const int32_t theirs = TruncToInt(other.coefficient * 1000000.0);
    if (mine > theirs) {
        return 1;
    }
    if (mine < theirs) {
        return -1;
    }
    return 0;
}

bool LargeNumber::Equals(const LargeNumber& other) const {
    return magnitude == other.magnitude &&
           TruncToInt(coefficient * 1000.0) == TruncToInt(other.coefficient * 1000.0);
}

int32_t LargeNumber::GetHashCode() const {
    const uint64_t bits = std::bit_cast<uint64_t>(coefficient);
    const uint32_t h = static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
    const uint32_t sum = 8993u + 23u * h + static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(sum);
}

double LargeNumber::Standard() const {
    if (magnitude == 0) {
        return coefficient;
    }
    if (coefficient == 0.0) {
        return 0.0;
    }
    return std::pow(10.0, 3.0 * magnitude) * coefficient;
}

double LargeNumber::TryParseToDouble() const {
    const float p = static_cast<float>(std::pow(10.0, 3.0 * magnitude));
    return static_cast<double>(p) * coefficient;
}

LargeNumber operator+(const LargeNumber& a, const LargeNumber& b) { return LargeNumber::AddNonAlloc({}, a, b); }
LargeNumber operator-(const LargeNumber& a, const LargeNumber& b) { return LargeNumber::SubNonAlloc({}, a, b); }
LargeNumber operator-(const LargeNumber& a) { return LargeNumber::Raw(-a.coefficient, a.magnitude); }
LargeNumber operator*(const LargeNumber& a, const LargeNumber& b) {
    return Normalise(a.coefficient * b.coefficient, static_cast<int64_t>(a.magnitude) + b.magnitude);
}
LargeNumber operator/(const LargeNumber& a, const LargeNumber& b) { return LargeNumber::DivNonAlloc({}, a, b); }
LargeNumber operator*(const LargeNumber& a, double d) { return LargeNumber::MulDoubleNonAlloc({}, a, d); }
LargeNumber operator*(double d, const LargeNumber& a) { return LargeNumber::MulDoubleNonAlloc({}, a, d); }
LargeNumber operator/(const LargeNumber& a, double d) { return LargeNumber::Fix(a.coefficient / d, a.magnitude); }
LargeNumber operator/(double d, const LargeNumber& a) {
    return LargeNumber::Fix(d / a.coefficient, Wrap(-static_cast<int64_t>(a.magnitude)));
}

} // namespace rf
