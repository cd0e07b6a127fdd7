#include "numbers/DecimalFormat.h"
#include "numbers/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#define RF_HAS_LANGINFO 1
#else
#define RF_HAS_LANGINFO 0
#endif

namespace rf::DecimalFormat {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr uint64_t kPow10[20] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull,
};

constexpr std::size_t kMaxSeparator = 8;

char* WriteText(char* out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

char* WriteUInt(char* out, uint64_t v) {
    char tmp[20];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) {
        *out++ = tmp[--n];
    }
    return out;
}

// Sign, whole part and places of the rounded value n x 10^-d.
char* Compose(char* out, bool negative, uint64_t n, int d, bool fixed, std::string_view sep) {
    if (negative && n != 0) {
        *out++ = '-';
    }
    const uint64_t scale = kPow10[d];
    out = WriteUInt(out, n / scale);
    uint64_t frac = n % scale;
    int places = d;
    if (!fixed) {
        if (frac == 0) {
            return out;
        }
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
    }
    if (places == 0) {
        return out;
    }
    out = WriteText(out, sep);
    for (int i = places - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    return out + places;
}

// Exact integer route for the usual sizes (2^-12 <= a < 1e9, up to four
// places): n = a x 10^d rounded as the digit route would, with no strings.
bool RoundFast(double a, int d, uint64_t& n) {
    if (d > 4 || !(a >= 0x1p-12 && a < 1e9)) {
        return false;
    }
    const uint64_t bits = BitCast<uint64_t>(a);
    const int e = static_cast<int>(bits >> 52) - 1075;  // a = m x 2^e, e in [-64, -23]
    const uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const U128 x = static_cast<U128>(m) << (e + 64);  // a x 2^64, exact
    const U128 s = x * kPow10[d];
    const uint64_t n0 = static_cast<uint64_t>(s >> 64);
    const uint64_t rem = static_cast<uint64_t>(s);
    constexpr uint64_t kHalf = 1ull << 63;
    if (rem >= kHalf) {
        n = n0 + 1;
        return true;
    }
    // Cutting to 15 significant digits first lifts a value that lies less
    // than half a 15th-digit unit below the half-way point onto it, and the
    // half-way point then rounds up. Decimal exponent of a:
    int exp10;
    const uint64_t whole = static_cast<uint64_t>(x >> 64);
    if (whole != 0) {
        exp10 = 0;
        while (exp10 < 19 && whole >= kPow10[exp10 + 1]) {
            ++exp10;
        }
    } else {
        exp10 = -1;
        U128 t = static_cast<U128>(static_cast<uint64_t>(x)) * 10;
        while ((t >> 64) == 0) {
            t *= 10;
            --exp10;
        }
    }
    // Half a 15th-digit unit, scaled by 10^d and 2^64, is 2^63 x 10^-q.
    const int q = 14 - exp10 - d;  // 2..18 within the fast range
    const U128 lhs = static_cast<U128>(rem) * kPow10[q];
    const U128 rhs = static_cast<U128>(kHalf) * (kPow10[q] - 1);
    n = n0 + (lhs >= rhs ? 1 : 0);
    return true;
}

// Round 15 significant digits (shortest correct rounding by the library)
// half away from zero at place d, on the digit string.
char* WriteDigits(char* out, double a, bool negative, int d, bool fixed, std::string_view sep) {
    char sci[48];
    char* const sciEnd = floatchars::Scientific(sci, sci + sizeof sci, a, 14);
    char dig[15];
    dig[0] = sci[0];
    std::memcpy(dig + 1, sci + 2, 14);
    // "d.dddddddddddddde+XX": the exponent follows the 'e' at index 16.
    const char* ep = sci + 17;
    if (*ep == '+') {
        ++ep;
    }
    int exp = 0;
    std::from_chars(ep, sciEnd, exp);

    // r: digits of round(a x 10^d), no leading zeros.
    char r[kMaxChars];
    int len = 0;
    const int keep = exp + d + 1;  // digits at or above place 10^-d
    if (keep <= 0) {
        r[len++] = (keep == 0 && dig[0] >= '5') ? '1' : '0';
    } else if (keep >= 15) {
        std::memcpy(r, dig, 15);
        len = 15;
        while (len < keep) {
            r[len++] = '0';
        }
    } else {
        std::memcpy(r, dig, static_cast<std::size_t>(keep));
        len = keep;
        if (dig[keep] >= '5') {
            int i = len - 1;
            while (i >= 0 && r[i] == '9') {
                r[i--] = '0';
            }
            if (i >= 0) {
                ++r[i];
            } else {
                std::memmove(r + 1, r, static_cast<std::size_t>(len));
                r[0] = '1';
                ++len;
            }
        }
    }

    const bool zero = len == 1 && r[0] == '0';
    if (negative && !zero) {
        *out++ = '-';
    }
    const int wholeLen = len - d;
    if (wholeLen <= 0) {
        *out++ = '0';
    } else {
        std::memcpy(out, r, static_cast<std::size_t>(wholeLen));
        out += wholeLen;
    }
    char frac[kMaxDecimals];
    for (int i = 0; i < d; ++i) {
        const int idx = len - d + i;
        frac[i] = idx >= 0 ? r[idx] : '0';
    }
    int places = d;
    if (!fixed) {
        while (places > 0 && frac[places - 1] == '0') {
            --places;
        }
    }
    if (places > 0) {
        out = WriteText(out, sep);
        std::memcpy(out, frac, static_cast<std::size_t>(places));
        out += places;
    }
    return out;
}

std::size_t WriteImpl(char* out, double value, int decimals, bool fixed, std::string_view sep, bool allowFast) {
    const int d = std::clamp(decimals, 0, kMaxDecimals);
    sep = sep.substr(0, kMaxSeparator);
    char* const start = out;
    if (std::isnan(value)) {
        return static_cast<std::size_t>(WriteText(out, "NaN") - start);
    }
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);
    if (std::isinf(a)) {
        return static_cast<std::size_t>(WriteText(out, negative ? "-Infinity" : "Infinity") - start);
    }
    uint64_t n = 0;
    if (a == 0.0 || (allowFast && RoundFast(a, d, n))) {
        return static_cast<std::size_t>(Compose(out, negative, n, d, fixed, sep) - start);
    }
    return static_cast<std::size_t>(WriteDigits(out, a, negative, d, fixed, sep) - start);
}

}  // namespace

std::string_view DecimalSeparator() {
    // The same LC_NUMERIC entry as localeconv()->decimal_point; nl_langinfo
    // reads it without localeconv's copying of the whole table (5 ns, not 17).
#if RF_HAS_LANGINFO
    const char* p = nl_langinfo(RADIXCHAR);
#else
    const char* p = std::localeconv()->decimal_point;
#endif
    if (p == nullptr || *p == '\0') {
        return ".";
    }
    return p;
}

std::size_t Write(char* out, double value, int decimals, bool fixed, std::string_view separator) {
    return WriteImpl(out, value, decimals, fixed, separator, true);
}

std::size_t WriteViaDigits(char* out, double value, int decimals, bool fixed, std::string_view separator) {
    return WriteImpl(out, value, decimals, fixed, separator, false);
}

void Append(std::string& out, double value, int decimals, bool fixed) {
    char buf[kMaxChars];
    const std::size_t n = Write(buf, value, decimals, fixed, DecimalSeparator());
    out.append(buf, n);
}

std::string Format(double value, int decimals, bool fixed) {
    char buf[kMaxChars];
    const std::size_t n = Write(buf, value, decimals, fixed, DecimalSeparator());
    return std::string(buf, n);
}

}  // namespace rf::DecimalFormat
