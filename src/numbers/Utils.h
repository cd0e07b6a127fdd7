#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "numbers/LargeNumber.h"
#include "numbers/NumberNotation.h"

namespace rf {

class ITextField;

namespace Utils {

// One thousand: amounts above it show a decimal in the short display form.
inline constexpr LargeNumber thousandLN = LargeNumber::Raw(1.0, 1);

// Short display text of an amount: 532, 1000 (for 999.6), 1K, 1.5K, 1.2M,
// 5aa, 0.25. precisionNumber -1 is for money, prices and capacities (a
// decimal only above 1000), 0/1/2 give at most that many decimals, anything
// else exactly two. Small amounts (magnitude -1, or -2 from 0.0001 on) are
// written as a plain decimal with at most two places.
// Written in the notation chosen below.
std::string LNToString(const LargeNumber& ln, int precisionNumber);

// The notation of every amount on screen (the game's letters until a player
// picks another). Main thread, like the text buffers.
void SetNotation(NumberNotation notation);
NumberNotation Notation();
// Counts the changes of the notation, so a view that drew an amount can tell
// it is stale and draw it again.
int NotationRevision();

// Tells a view once that the notation changed since it last asked.
class NotationWatch {
public:
    bool Changed() {
        if (_seen == NotationRevision()) return false;
        _seen = NotationRevision();
        return true;
    }

private:
    int _seen = NotationRevision();
};

// The short units of durations, each a form with "%d" for the count: the
// English ones until the language in use sets its own. Main thread.
struct DurationUnits {
    std::string days = "%dd";
    std::string hours = "%dh";
    std::string minutes = "%dm";
    std::string seconds = "%ds";
};
void SetDurationUnits(DurationUnits units);

// Booster time left: "45s", "1h 30m", "2m 5s".
std::string GenerateShotTimeTextHours(int timeInSeconds);
// Time away: "45s", "2h 3m", "1d 2h 3m", "2m 5s".
std::string GenerateLongTimeTextDays(int timeInSeconds);
// The same text appended to `out`, which keeps its memory.
void AppendLongTimeTextDays(std::string& out, int timeInSeconds);
// "04:05" for 245 s: minutes and seconds of the hour.
std::string GenerateShortTimeText(int timeInSeconds);
// Two-digit parts of a duration: "04:", "05", "01:".
std::string FormatMinutes(std::chrono::seconds t);
std::string FormatSeconds(std::chrono::seconds t);
std::string FormatHours(std::chrono::seconds t);

// Compact integer: 999, 1.23K, 12.3K, 123K, 1.23M, 12.3M (digits cut, not rounded).
std::string NumberToString(int number);

// Roman numeral of 1..3999, "" for 0; throws std::out_of_range otherwise.
std::string ToRoman(int number);

// Writes an amount as a number and a magnitude name into two fields (the
// description may be absent) or into one field as "1.5 K". showAsInt is
// accepted for the callers' sake and has no effect.
void PlaceLNToText(const LargeNumber& ln, ITextField& numberText, ITextField* descriptionText, bool showAsInt);
void PlaceLNToSingleText(const LargeNumber& ln, ITextField& numberText, bool showAsInt);

// One row of an enumeration's name table.
template <typename T>
struct EnumName {
    std::string_view name;
    T value;
};

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The value named `value` (ignoring case) in a table of EnumName<T> (or of
// pairs of name and value), or defaultValue when no row has that name.
template <typename T, typename Table>
T GetCheckedValue(std::string_view value, T defaultValue, const Table& names) {
    for (const auto& [rowName, rowValue] : names) {
        if (EqualsIgnoreCase(rowName, value)) {
            return rowValue;
        }
    }
    return defaultValue;
}

}  // namespace Utils
}  // namespace rf
