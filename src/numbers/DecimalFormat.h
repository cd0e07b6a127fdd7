#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rf::DecimalFormat {

// Room for the longest text Write produces: 309 whole digits of the largest
// double, a separator of up to 8 bytes, 15 decimals and a sign.
inline constexpr std::size_t kMaxChars = 352;
inline constexpr int kMaxDecimals = 15;

// The player's decimal separator (LC_NUMERIC); "." in the C locale.
std::string_view DecimalSeparator();

// Writes `value` with at most `decimals` places (0..15, clamped) the way the
// game's ".NET-style" numeric formats do: the double is first cut to 15
// significant digits, then rounded half away from zero at the last place.
// `fixed` keeps every place ("F2"); otherwise trailing zeros and a bare
// separator are dropped ("0.##"). A value that rounds to zero has no sign.
// NaN and infinities print as "NaN", "Infinity" and "-Infinity".
// Returns the number of bytes written to out (at most kMaxChars).
std::size_t Write(char* out, double value, int decimals, bool fixed, std::string_view separator);

// Same text via the full digit string, without the integer fast path; the
// reference the fast path is tested against.
std::size_t WriteViaDigits(char* out, double value, int decimals, bool fixed, std::string_view separator);

// Write with the player's separator, appended to out.
void Append(std::string& out, double value, int decimals, bool fixed);

// Write with the player's separator, as a new text.
std::string Format(double value, int decimals, bool fixed);

}  // namespace rf::DecimalFormat
