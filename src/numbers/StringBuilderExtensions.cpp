/*
 * Appends numbers to a string the caller owns, without temporary strings. A double is split into a
 * whole part and a fraction scaled to an integer, and both then go through the same integer digit
 * writer. Values too large for that split, NaN and the infinities leave early with their own text.
 */
#include "numbers/StringBuilderExtensions.h"

#include "numbers/FloatChars.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace rf::StringBuilderExtensions {

namespace {

// Zero counts as one digit, so it is written as "0" and not as nothing.
int DigitCount(uint64_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Placeholders first, then the digits filled in from the right.
void AppendUnsigned(std::string& sb, uint64_t v) {
    const int count = DigitCount(v);
    sb.append(static_cast<std::size_t>(count), '0');
    char* p = sb.data() + sb.size();
    for (int i = 0; i < count; ++i) {
        *--p = characters[v % 10];
        v /= 10;
    }
}

void AppendSigned(std::string& sb, int64_t value) {
    if (value < 0) {
        sb.push_back('-');
        // Via unsigned so that the most negative value has a magnitude too.
        AppendUnsigned(sb, 0 - static_cast<uint64_t>(value));
    } else {
        AppendUnsigned(sb, static_cast<uint64_t>(value));
    }
}

}  // namespace

std::string& ConvertAndAppend(std::string& sb, double value, int decimalPlaces, bool padDecimalWithZeros) {
    if (decimalPlaces < 0 || decimalPlaces >= static_cast<int>(std::size(Powers))) {
        throw std::out_of_range("decimalPlaces must be between 0 and 15");
    }
    if (std::isnan(value)) {
        sb.append("NaN");
        return sb;
    }
    if (std::isinf(value)) {
        sb.append(value < 0 ? "-Infinity" : "Infinity");
        return sb;
    }
    // The cast to int64_t below is only defined for values that fit. The largest double has 309
    // digits, which the buffer holds.
    if (std::fabs(value) >= 0x1p63) {
        // Beyond 64 bits every double is whole: write its digits as they are.
        char buf[400];
        sb.append(buf, floatchars::Fixed(buf, buf + sizeof buf, value, 0));
        return sb;
    }
    const int64_t p = Powers[decimalPlaces];
    const auto whole = static_cast<int64_t>(value);
    const double frac = value - static_cast<double>(whole);
    // The cast cuts toward zero. For 12.05 at two places the whole part is 12 and the fraction
    // gives 5, one digit short, so a zero goes in before it.
    const auto digits = static_cast<int64_t>(frac * static_cast<double>(p));
    const uint64_t a = digits < 0 ? 0 - static_cast<uint64_t>(digits) : static_cast<uint64_t>(digits);

    // A whole part of 0 carries no sign of its own.
    if (whole == 0 && digits < 0) {
        sb.push_back('-');
    }
    AppendSigned(sb, whole);
    if (digits == 0) {
        return sb;
    }
    sb.push_back('.');
    const int count = DigitCount(a);
    if (count < decimalPlaces) {
        sb.append(static_cast<std::size_t>(decimalPlaces - count), '0');
    }
    AppendUnsigned(sb, a);
    if (!padDecimalWithZeros) {
        // The digits are not all zero here, so the loop stops at one of them before it can reach
        // the point: 12.5 at three places goes from "12.500" to "12.5".
        while (sb.back() == '0') {
            sb.pop_back();
        }
    }
    return sb;
}

std::string& ConvertAndAppend(std::string& sb, int value) {
    AppendSigned(sb, value);
    return sb;
}

}  // namespace rf::StringBuilderExtensions
