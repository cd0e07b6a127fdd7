#pragma once

#include <cstdint>
#include <string>

namespace rf::StringBuilderExtensions {

// 10^k for k = 0..15: the places a double can be written with.
inline constexpr int64_t Powers[16] = {
    1,         10,         100,         1000,         10000,         100000,         1000000,         10000000,
    100000000, 1000000000, 10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000, 1000000000000000,
};

inline constexpr char characters[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// Appends value truncated (not rounded) to decimalPlaces places, always with
// "." as the point: 1.5 -> "1.5", 12.05 -> "12.05", 7.0004 (3 places) -> "7".
// Without padDecimalWithZeros trailing zeros are dropped; a value whose places
// truncate to zero gets no point at all. Negative values keep their sign, also
// between -1 and 0. Writes in place: no allocation while sb has capacity.
// Throws std::out_of_range for decimalPlaces outside 0..15.
std::string& ConvertAndAppend(std::string& sb, double value, int decimalPlaces, bool padDecimalWithZeros);

// Appends the decimal digits of value, with "-" when negative.
std::string& ConvertAndAppend(std::string& sb, int value);

}  // namespace rf::StringBuilderExtensions
