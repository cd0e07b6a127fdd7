#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rf {

// An amount of the game: coefficient x 1000^magnitude, kept normalised to
// 1 <= |coefficient| < 1000 (zero is 0 at magnitude 0). A plain value type:
// nothing here allocates except ToString's returned text.
//
// The hot operators (add, subtract, multiply, divide, compare) are inline:
// they run for every line, carrier and wallet each frame.
struct LargeNumber {
    double coefficient = 0.0;
    int32_t magnitude = 0;

    // 1000^k for k = 0..15; terms further apart than this do not mix.
    static constexpr int kPowersCount = 16;
    static constexpr double Powers[kPowersCount] = {
        1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45,
    };

    constexpr LargeNumber() = default;
    explicit LargeNumber(double value);
    LargeNumber(double c, int32_t m);

    // Takes the pair as stored, without normalising (as a save file holds it).
    static constexpr LargeNumber Raw(double c, int32_t m) {
        LargeNumber n;
        n.coefficient = c;
        n.magnitude = m;
        return n;
    }

    static LargeNumber Fix(double c, int32_t m);
    static LargeNumber FixNonAlloc(LargeNumber result, double c, int32_t m);
    LargeNumber& Recalculate(double c, int32_t m);
    LargeNumber& Abs();

    static void FindAdditionCM(const LargeNumber& a, const LargeNumber& b, double& c, int32_t& m);
    static void FindDividingCM(const LargeNumber& a, const LargeNumber& b, double& c, int32_t& m);

    static LargeNumber AddNonAlloc(LargeNumber result, const LargeNumber& a, const LargeNumber& b);
    static LargeNumber SubNonAlloc(LargeNumber result, const LargeNumber& a, const LargeNumber& b);
    static LargeNumber MulNonAlloc(LargeNumber result, std::span<const LargeNumber> factors);
    static LargeNumber MulNonAlloc(LargeNumber result, std::initializer_list<LargeNumber> factors);
    static LargeNumber DivNonAlloc(LargeNumber result, const LargeNumber& a, const LargeNumber& b);
    static LargeNumber MulDoubleNonAlloc(LargeNumber result, const LargeNumber& a, double d);
    static LargeNumber PowerNonAlloc(LargeNumber result, const LargeNumber& a, int n);
    static LargeNumber SQRT(LargeNumber result, const LargeNumber& a);

    int CompareTo(const LargeNumber& other) const;
    bool Equals(const LargeNumber& other) const;
    int32_t GetHashCode() const;

    double Standard() const;
    double TryParseToDouble() const;

    // Text forms: "1.234 M", "532", "250 Thousandth".
    std::string ToString() const;
    // Writes ToString's text into the shared buffer and returns a view of it;
    // valid until the next call. Main thread only.
    const std::string& ToStringBuffer() const;
    // Name of a magnitude: "K".."T", "aa".."zz" and on, "Thousandth".."Decillionth",
    // "e-36" and on below that, "Humongous!"/"Humongouth!" past +-1000. The
    // reference stays valid for the whole run.
    static const std::string& GetLargeNumberName(int base);

    bool IsZero() const { return coefficient == 0.0; }
};

namespace detail {

// Magnitudes of absurd values (read from a damaged save, say) may leave the
// int range; wrap instead of invoking undefined behaviour.
inline int32_t WrapMagnitude(int64_t m) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m)));
}

// The loops of normalisation, for coefficients outside [1, 1000), zero,
// infinity and NaN.
LargeNumber NormaliseSlow(double c, int64_t m);

// One step either way covers every product, quotient and sum of two
// normalised values but a few; the steps are the loop's own, so the result
// is the same as NormaliseSlow's.
inline LargeNumber Normalise(double c, int64_t m) {
    const double a = std::fabs(c);
    if (a >= 1.0) {
        if (a < 1000.0) {
            return LargeNumber::Raw(c, WrapMagnitude(m));
        }
        if (a < 1000000.0) {
            return LargeNumber::Raw(c / 1000.0, WrapMagnitude(m + 1));
        }
    } else if (a >= 0.001) {
        return LargeNumber::Raw(c * 1000.0, WrapMagnitude(m - 1));
    }
    return NormaliseSlow(c, m);
}

// Truncation toward zero to a 32-bit integer; values the int cannot hold
// (only possible for unnormalised input) map to INT32_MIN like the x86
// conversion instruction does.
inline int32_t TruncToInt(double x) {
#if defined(__SSE2__)
    // The instruction itself answers INT32_MIN out of range, branch-free.
    return _mm_cvttsd_si32(_mm_set_sd(x));
#else
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(x);
#endif
}

// Orders two positive amounts as CompareTo does, by one integer compare:
// the magnitude above the coefficient's six truncated decimals.
inline uint64_t PositiveOrderKey(double c, int32_t m) {
    const auto t = static_cast<uint32_t>(TruncToInt(c * 1000000.0));
    return (static_cast<uint64_t>(static_cast<uint32_t>(m) ^ 0x80000000u) << 32) | (t ^ 0x80000000u);
}

// CompareTo's rules step by step, for every pair but two positive amounts.
int CompareSteps(const LargeNumber& self, const LargeNumber& other);

}  // namespace detail

inline LargeNumber::LargeNumber(double value) : LargeNumber(detail::Normalise(value, 0)) {}

inline LargeNumber::LargeNumber(double c, int32_t m) : LargeNumber(detail::Normalise(c, m)) {}

inline LargeNumber LargeNumber::Fix(double c, int32_t m) {
    return detail::Normalise(c, m);
}

inline LargeNumber LargeNumber::FixNonAlloc(LargeNumber, double c, int32_t m) {
    return detail::Normalise(c, m);
}

inline void LargeNumber::FindAdditionCM(const LargeNumber& a, const LargeNumber& b, double& c, int32_t& m) {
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

inline void LargeNumber::FindDividingCM(const LargeNumber& a, const LargeNumber& b, double& c, int32_t& m) {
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

inline LargeNumber LargeNumber::AddNonAlloc(LargeNumber, const LargeNumber& a, const LargeNumber& b) {
    double c;
    int32_t m;
    FindAdditionCM(a, b, c, m);
    return detail::Normalise(c, m);
}

inline LargeNumber LargeNumber::SubNonAlloc(LargeNumber, const LargeNumber& a, const LargeNumber& b) {
    double c;
    int32_t m;
    FindDividingCM(a, b, c, m);
    return detail::Normalise(c, m);
}

inline LargeNumber LargeNumber::DivNonAlloc(LargeNumber, const LargeNumber& a, const LargeNumber& b) {
    return detail::Normalise(a.coefficient / b.coefficient, static_cast<int64_t>(a.magnitude) - b.magnitude);
}

inline LargeNumber LargeNumber::MulDoubleNonAlloc(LargeNumber, const LargeNumber& a, double d) {
    return detail::Normalise(a.coefficient * d, a.magnitude);
}

// Amounts are nearly always positive: that case is one integer compare
// (the steps' result exactly); signs, zeros and NaN take the steps.
inline int LargeNumber::CompareTo(const LargeNumber& other) const {
    if (coefficient > 0.0 && other.coefficient > 0.0) [[likely]] {
        const uint64_t mine = detail::PositiveOrderKey(coefficient, magnitude);
        const uint64_t theirs = detail::PositiveOrderKey(other.coefficient, other.magnitude);
        return (mine > theirs) - (mine < theirs);
    }
    return detail::CompareSteps(*this, other);
}

inline bool LargeNumber::Equals(const LargeNumber& other) const {
    return magnitude == other.magnitude &&
           detail::TruncToInt(coefficient * 1000.0) == detail::TruncToInt(other.coefficient * 1000.0);
}

inline LargeNumber operator+(const LargeNumber& a, const LargeNumber& b) {
    return LargeNumber::AddNonAlloc({}, a, b);
}
inline LargeNumber operator-(const LargeNumber& a, const LargeNumber& b) {
    return LargeNumber::SubNonAlloc({}, a, b);
}
inline LargeNumber operator-(const LargeNumber& a) {
    return LargeNumber::Raw(-a.coefficient, a.magnitude);
}
inline LargeNumber operator*(const LargeNumber& a, const LargeNumber& b) {
    return detail::Normalise(a.coefficient * b.coefficient, static_cast<int64_t>(a.magnitude) + b.magnitude);
}
inline LargeNumber operator/(const LargeNumber& a, const LargeNumber& b) {
    return LargeNumber::DivNonAlloc({}, a, b);
}
inline LargeNumber operator*(const LargeNumber& a, double d) {
    return LargeNumber::MulDoubleNonAlloc({}, a, d);
}
inline LargeNumber operator*(double d, const LargeNumber& a) {
    return LargeNumber::MulDoubleNonAlloc({}, a, d);
}
inline LargeNumber operator/(const LargeNumber& a, double d) {
    return detail::Normalise(a.coefficient / d, a.magnitude);
}
inline LargeNumber operator/(double d, const LargeNumber& a) {
    return detail::Normalise(d / a.coefficient, -static_cast<int64_t>(a.magnitude));
}

// The orderings spelled out, so the positive case is a single compare.
// Each keeps its own CompareTo condition: with a NaN the steps are not
// antisymmetric, so a > b is not simply b < a.
namespace detail {
inline bool BothPositive(const LargeNumber& a, const LargeNumber& b) {
    return a.coefficient > 0.0 && b.coefficient > 0.0;
}
inline uint64_t Key(const LargeNumber& n) {
    return PositiveOrderKey(n.coefficient, n.magnitude);
}
}  // namespace detail

inline bool operator<(const LargeNumber& a, const LargeNumber& b) {
    if (detail::BothPositive(a, b)) [[likely]] {
        return detail::Key(a) < detail::Key(b);
    }
    return detail::CompareSteps(a, b) == -1;
}
inline bool operator<=(const LargeNumber& a, const LargeNumber& b) {
    if (detail::BothPositive(a, b)) [[likely]] {
        return detail::Key(a) <= detail::Key(b);
    }
    return detail::CompareSteps(a, b) <= 0;
}
inline bool operator>(const LargeNumber& a, const LargeNumber& b) {
    if (detail::BothPositive(a, b)) [[likely]] {
        return detail::Key(a) > detail::Key(b);
    }
    return detail::CompareSteps(a, b) == 1;
}
inline bool operator>=(const LargeNumber& a, const LargeNumber& b) {
    if (detail::BothPositive(a, b)) [[likely]] {
        return detail::Key(a) >= detail::Key(b);
    }
    return detail::CompareSteps(a, b) >= 0;
}
inline bool operator==(const LargeNumber& a, const LargeNumber& b) {
    return a.Equals(b);
}
inline bool operator!=(const LargeNumber& a, const LargeNumber& b) {
    return !a.Equals(b);
}

}  // namespace rf

template <>
struct std::hash<rf::LargeNumber> {
    std::size_t operator()(const rf::LargeNumber& n) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(n.GetHashCode()));
    }
};
