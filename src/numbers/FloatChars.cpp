/*
 * Turns floating-point values into text and back, through the standard library's to_chars and
 * from_chars where the feature macro reports them, otherwise through a set built on snprintf,
 * strtof and strtod. In that set the two shortest forms share one route: Write settles non-finite
 * values, sign and zero, ShortestDigits finds digits and exponent, the layouts are built in local
 * buffers, and Put copies the result out. The forms with a given precision go from snprintf
 * straight to Put. No state is kept between calls.
 */
#include "numbers/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rf::floatchars {

namespace fallback {

namespace {

// Copies `s` (length n) into [first, last), as far as it fits.
char* Put(char* first, char* last, const char* s, std::size_t n) {
    const std::size_t room = static_cast<std::size_t>(last - first);
    if (n > room) n = room;
    std::memcpy(first, s, n);
    return first + n;
}

char* PutPrintf(char* first, char* last, const char* format, int precision, double value) {
    char local[512];
    const int n = std::snprintf(local, sizeof local, format, precision, value);
    if (n < 0) return first;
    // snprintf returns the full length without the terminator, so a result of exactly 512 has
    // already been cut and must take the second pass too. 1e308 with 300 places needs 610
    // characters and gets there.
    if (static_cast<std::size_t>(n) < sizeof local) return Put(first, last, local, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, precision, value);
    return Put(first, last, big.data(), static_cast<std::size_t>(n));
}

char* NonFinite(char* first, char* last, float value) {
    // A NaN compares false with everything, so its sign has to come from signbit.
    const char* s = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    return Put(first, last, s, std::strlen(s));
}

// The shortest decimal digits of a finite, non-zero float: value is
// 0.d1d2...dn x 10^(exp10 + 1), d1 not zero.
struct Digits {
    char d[16] = {};
    int n = 0;
    int exp10 = 0;
};

bool ReadsBack(uint64_t mantissa, int exp10, float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), exp10);
    return std::strtof(text, nullptr) == value;
}

// Both neighbours may read back as the same float, so their distances are compared in long double,
// where the difference still shows.
long double Distance(uint64_t mantissa, int exp10, float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), exp10);
    return std::fabs(std::strtold(text, nullptr) - static_cast<long double>(value));
}

// Tries one digit, then two, up to nine, and stops at the first count that reads back as the same
// float, which makes the result the shortest. The sign is ignored here; Write puts it in front.
Digits ShortestDigits(float value) {
    const double v = std::fabs(static_cast<double>(value));
    const float target = std::fabs(value);
    for (int p = 1; p <= 9; ++p) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", p - 1, v);
        // "d.ddde+XX"
        uint64_t m = 0;
        const char* c = text;
        for (; *c != 'e'; ++c)
            if (*c != '.') m = m * 10 + static_cast<uint64_t>(*c - '0');
        // The p - 1 digits after the point have moved into m, so the exponent drops by as many:
        // 0.15f at p = 2 prints 1.5e-01, giving m = 15 and e = -2.
        const int e = std::atoi(c + 1) - (p - 1);  // value ~ m x 10^e
        // The nearest p-digit number; where it falls outside the float's
        // interval (next to a power of two) a neighbour may still be inside.
        uint64_t best = 0;
        bool found = false;
        if (ReadsBack(m, e, target)) {
            best = m;
            found = true;
        } else {
            long double bestDistance = 0;
            // Below a power of two floats lie twice as close as above it, so the nearest number
            // can miss on the narrow side while a neighbour on the wide side still reads back.
            for (const uint64_t candidate : {m - 1, m + 1}) {
                if (candidate == 0 || !ReadsBack(candidate, e, target)) continue;
                const long double d = Distance(candidate, e, target);
                if (!found || d < bestDistance) {
                    best = candidate;
                    bestDistance = d;
                    found = true;
                }
            }
        }
        if (!found) continue;
        Digits out;
        char digits[24];
        const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(best));
        int keep = n;
        while (keep > 1 && digits[keep - 1] == '0') --keep;
        std::memcpy(out.d, digits, static_cast<std::size_t>(keep));
        out.n = keep;
        // Counts from n, not keep: dropping trailing zeros does not move the first digit. 15 x
        // 10^-2 gives -2 + 2 - 1 = -1.
        out.exp10 = e + n - 1;
        return out;
    }
    // Nine digits always read back; not reached.
    Digits out;
    out.d[0] = '0';
    out.n = 1;
    return out;
}

char* WriteScientific(char* out, const Digits& g) {
    *out++ = g.d[0];
    if (g.n > 1) {
        *out++ = '.';
        std::memcpy(out, g.d + 1, static_cast<std::size_t>(g.n - 1));
        out += g.n - 1;
    }
    *out++ = 'e';
    *out++ = g.exp10 < 0 ? '-' : '+';
    const int e = std::abs(g.exp10);
    // The exponent has at least two digits, as to_chars writes it: 1.5e-07, not 1.5e-7.
    if (e < 10) *out++ = '0';
    out += std::snprintf(out, 8, "%d", e);
    return out;
}

// The fixed form. A whole number is written exactly: as short as its
// shortest digits padded with zeros, and closer.
char* WriteFixed(char* out, const Digits& g, float value) {
    // True when the last digit stands at the units place or left of it. The largest float has 39
    // whole digits, so 48 bytes also hold the terminator.
    if (g.exp10 >= g.n - 1) return out + std::snprintf(out, 48, "%.0f", std::fabs(static_cast<double>(value)));
    // The point falls inside the digits: 12.5 has digits 125 and exp10 1, so two go before it and
    // one after.
    if (g.exp10 >= 0) {
        std::memcpy(out, g.d, static_cast<std::size_t>(g.exp10 + 1));
        out += g.exp10 + 1;
        *out++ = '.';
        std::memcpy(out, g.d + g.exp10 + 1, static_cast<std::size_t>(g.n - g.exp10 - 1));
        return out + g.n - g.exp10 - 1;
    }
    *out++ = '0';
    *out++ = '.';
    // For 0.00123 exp10 is -3, which puts two zeros between the point and 123.
    for (int i = 0; i < -g.exp10 - 1; ++i) *out++ = '0';
    std::memcpy(out, g.d, static_cast<std::size_t>(g.n));
    return out + g.n;
}

enum class Form { Shortest, Fixed };

char* Write(char* first, char* last, float value, Form form) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    char text[64];
    char* p = text;
    // signbit also catches negative zero, which comes out as -0.
    if (std::signbit(value)) *p++ = '-';
    // Zero has no first non-zero digit, so it must leave before ShortestDigits.
    if (value == 0.0f) {
        *p++ = '0';
        return Put(first, last, text, static_cast<std::size_t>(p - text));
    }
    const Digits g = ShortestDigits(value);
    char fixed[64];
    const char* fixedEnd = WriteFixed(fixed, g, value);
    const std::size_t fixedLength = static_cast<std::size_t>(fixedEnd - fixed);
    if (form == Form::Shortest) {
        char sci[32];
        const std::size_t sciLength = static_cast<std::size_t>(WriteScientific(sci, g) - sci);
        // A tie goes to the fixed form.
        if (sciLength < fixedLength) {
            std::memcpy(p, sci, sciLength);
            return Put(first, last, text, static_cast<std::size_t>(p - text) + sciLength);
        }
    }
    std::memcpy(p, fixed, fixedLength);
    return Put(first, last, text, static_cast<std::size_t>(p - text) + fixedLength);
}

}  // namespace

char* Shortest(char* first, char* last, float value) {
    return Write(first, last, value, Form::Shortest);
}

char* ShortestFixed(char* first, char* last, float value) {
    return Write(first, last, value, Form::Fixed);
}

char* Fixed(char* first, char* last, double value, int precision) {
    return PutPrintf(first, last, "%.*f", precision, value);
}

char* Scientific(char* first, char* last, double value, int precision) {
    return PutPrintf(first, last, "%.*e", precision, value);
}

const char* Parse(const char* first, const char* last, double& value) {
    // std::from_chars takes neither blanks nor a plus sign in front.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n') return first;
    // strtod needs a terminator, which the range need not have, hence the copy.
    const std::string text(first, last);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return first;
    value = parsed;
    // end points into the copy, so only its offset is carried over to the caller's range.
    return first + (end - text.c_str());
}

}  // namespace fallback

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

char* Shortest(char* first, char* last, float value) {
    return std::to_chars(first, last, value).ptr;
}
char* ShortestFixed(char* first, char* last, float value) {
    return std::to_chars(first, last, value, std::chars_format::fixed).ptr;
}
char* Fixed(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::fixed, precision).ptr;
}
// DecimalFormat's WriteDigits depends on this layout: with precision 14 the e is at index 16.
char* Scientific(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::scientific, precision).ptr;
}
const char* Parse(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value).ptr;
}

#else

char* Shortest(char* first, char* last, float value) {
    // The qualifier matters: without it the call would find this very function and recurse without
    // end.
    return fallback::Shortest(first, last, value);
}
char* ShortestFixed(char* first, char* last, float value) {
    return fallback::ShortestFixed(first, last, value);
}
char* Fixed(char* first, char* last, double value, int precision) {
    return fallback::Fixed(first, last, value, precision);
}
char* Scientific(char* first, char* last, double value, int precision) {
    return fallback::Scientific(first, last, value, precision);
}
const char* Parse(const char* first, const char* last, double& value) {
    return fallback::Parse(first, last, value);
}

#endif

}  // namespace rf::floatchars
