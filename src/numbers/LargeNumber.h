#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

namespace rf {

// An amount of the game: coefficient x 1000^magnitude, kept normalised to
// 1 <= |coefficient| < 1000 (zero is 0 at magnitude 0). A plain value type:
// nothing here allocates except ToString's returned text.
struct LargeNumber {
    double coefficient = 0.0;
    int32_t magnitude = 0;

    // 1000^k for k = 0..15; terms further apart than this do not mix.
    static constexpr int kPowersCount = 16;
    static const double Powers[kPowersCount];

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
    static const std::string& GetLargeNumberName(int base);

    bool IsZero() const { return coefficient == 0.0; }
};

LargeNumber operator+(const LargeNumber& a, const LargeNumber& b);
LargeNumber operator-(const LargeNumber& a, const LargeNumber& b);
LargeNumber operator-(const LargeNumber& a);
LargeNumber operator*(const LargeNumber& a, const LargeNumber& b);
LargeNumber operator/(const LargeNumber& a, const LargeNumber& b);
LargeNumber operator*(const LargeNumber& a, double d);
LargeNumber operator*(double d, const LargeNumber& a);
LargeNumber operator/(const LargeNumber& a, double d);
LargeNumber operator/(double d, const LargeNumber& a);

inline bool operator<(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) == -1; }
inline bool operator<=(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) <= 0; }
inline bool operator>(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) == 1; }
inline bool operator>=(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) >= 0; }
inline bool operator==(const LargeNumber& a, const LargeNumber& b) { return a.Equals(b); }
inline bool operator!=(const LargeNumber& a, const LargeNumber& b) { return !a.Equals(b); }

} // namespace rf

template <>
struct std::hash<rf::LargeNumber> {
    std::size_t operator()(const rf::LargeNumber& n) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(n.GetHashCode()));
    }
};
