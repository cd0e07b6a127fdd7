#include "numbers/Utils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "numbers/DecimalFormat.h"
#include "numbers/FloatChars.h"
#include "numbers/ITextField.h"

namespace rf::Utils {

namespace {

// Longest name of a magnitude ("Humongouth!", "Decillionth") plus a space.
constexpr std::size_t kNameRoom = 16;
// AppendName copies without a bounds check, so this has to hold the widest number, a space and the
// longest name together.
constexpr std::size_t kTextRoom = DecimalFormat::kMaxChars + kNameRoom;

// With fixed set, trailing zeros stay: at two decimals 1.5 reads "1.50" instead of "1.5".
struct Style {
    int decimals;
    bool fixed;
};

// The number format per precision: "{0:0}", "{0:0.#}", "{0:0.##}" or "F2".
Style StyleFor(const LargeNumber& ln, int precisionNumber) {
    // A precision of -1 picks by size: one decimal above thousandLN, none up to it. Values outside
    // -1 to 2 get two fixed decimals.
    switch (precisionNumber) {
        case -1:
            return ln > thousandLN ? Style{1, false} : Style{0, false};
        case 0:
            return {0, false};
        case 1:
            return {1, false};
        case 2:
            return {2, false};
        default:
            return {2, true};
    }
}

// Amounts just below one are written as plain decimals instead of "250
// Thousandth"; w is the amount itself.
bool IsSmallAmount(const LargeNumber& ln, double& w) {
    // 250 at magnitude -1 gives 0.25. At magnitude -2 the amount must reach 100, which is 0.0001,
    // the least that the four decimals of the Place functions can show. Negative coefficients fail
    // both tests and keep their named form.
    const double v = ln.coefficient;
    if (ln.magnitude == -1 && v >= 1.0) {
        w = v / 1000.0;
        return true;
    }
    if (ln.magnitude == -2 && v >= 100.0) {
        w = v / 1000000.0;
        return true;
    }
    return false;
}

// Returns the new length; no terminator is written, so callers must pass the length on.
std::size_t AppendName(char* out, std::size_t n, int magnitude) {
    const std::string& name = LargeNumber::GetLargeNumberName(magnitude);
    std::memcpy(out + n, name.data(), name.size());
    return n + name.size();
}

void AppendInt(std::string& s, int v) {
    char buf[16];
    // An int needs at most 11 characters with its sign, so the conversion cannot run out of room
    // and its error code is not checked.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, res.ptr);
}

// Two digits with a leading zero; a negative part keeps its sign ("-05").
void AppendTwoDigits(std::string& s, int v) {
    if (v < 0) {
        s.push_back('-');
        // The callers pass remainders of 60 or 24, so the negation cannot overflow.
        v = -v;
    }
    if (v < 10) {
        s.push_back('0');
    }
    AppendInt(s, v);
}

DurationUnits& Units() {
    static DurationUnits units;
    return units;
}

enum class Unit { Days, Hours, Minutes, Seconds };

// One part as its unit's form says ("%dm" -> "5m"); the parts one space apart.
void AppendDuration(std::string& s, std::initializer_list<std::pair<int, Unit>> parts) {
    bool first = true;
    for (const auto& [value, unit] : parts) {
        if (!first) s.push_back(' ');
        first = false;
        const DurationUnits& u = Units();
        const std::string& form = unit == Unit::Days      ? u.days
                                  : unit == Unit::Hours   ? u.hours
                                  : unit == Unit::Minutes ? u.minutes
                                                          : u.seconds;
        const std::size_t at = form.find("%d");
        if (at == std::string::npos) {
            AppendInt(s, value);
            s.append(form);
            continue;
        }
        s.append(form, 0, at);
        AppendInt(s, value);
        s.append(form, at + 2);
    }
}

std::string Duration(std::initializer_list<std::pair<int, Unit>> parts) {
    std::string s;
    AppendDuration(s, parts);
    return s;
}

// "{0}" of a float: the shortest digits that read back as the same float.
std::string WithSuffix(float value, char suffix) {
    char buf[48];
    // One byte is held back from the conversion for the suffix.
    char* end = floatchars::ShortestFixed(buf, buf + sizeof buf - 1, value);
    *end++ = suffix;
    return std::string(buf, end);
}

// A local static is set up on first use, so the notation can be read even while other globals are
// still being initialised.
NumberNotation& CurrentNotation() {
    static NumberNotation notation = NumberNotation::Letters;
    return notation;
}

// An amount of a thousand or more as mantissa and power of ten, with three
// significant digits: 1.23e15 (scientific) or 123e12 (engineering, the
// exponent a multiple of three). A mantissa that rounds up to the next
// power moves into the exponent, so 9.999e15 reads 1e16, not 10e15.
std::size_t WriteExponent(char* out, const LargeNumber& ln, NumberNotation notation, std::string_view sep) {
    double mantissa = ln.coefficient;
    int64_t exponent = 3 * static_cast<int64_t>(ln.magnitude);
    const double size = std::fabs(mantissa);
    // Counts the digits before the point, which decides how many decimals are left for three
    // significant digits.
    int whole = size >= 100.0 ? 3 : size >= 10.0 ? 2 : 1;
    if (notation == NumberNotation::Scientific) {
        // Scientific form keeps one digit before the point: 123 at magnitude 5 starts with
        // exponent 15 and becomes 1.23 with exponent 17.
        mantissa /= whole == 3 ? 100.0 : whole == 2 ? 10.0 : 1.0;
        exponent += whole - 1;
        whole = 1;
    }
    // The places that keep three significant digits, and the value at which
    // they round up to one more whole digit.
    const int decimals = 3 - whole;
    // The thresholds come to 9.995, 99.95 and 999.5 for one, two and three whole digits.
    const double roundsUp = (whole == 1 ? 10.0 : whole == 2 ? 100.0 : 1000.0) - 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(mantissa) >= roundsUp) {
        // In engineering form 9.996 may simply read as 10 under the same exponent; only a
        // three-digit mantissa has to move on, so 999.6 at magnitude 4 becomes 1e15. Scientific
        // form has room for one digit and moves on each time.
        const bool toNextPower = notation == NumberNotation::Scientific || whole == 3;
        if (toNextPower) {
            mantissa = mantissa < 0 ? -1.0 : 1.0;
            exponent += notation == NumberNotation::Scientific ? 1 : 3;
        }
    }
    std::size_t n = DecimalFormat::Write(out, mantissa, decimals, false, sep);
    out[n++] = 'e';
    const auto res = std::to_chars(out + n, out + n + 24, exponent);
    return static_cast<std::size_t>(res.ptr - out);
}

}  // namespace

static int& Revision() {
    static int revision = 0;
    return revision;
}

void SetNotation(NumberNotation notation) {
    if (CurrentNotation() != notation) ++Revision();
    CurrentNotation() = notation;
}
int NotationRevision() {
    return Revision();
}
NumberNotation Notation() {
    return CurrentNotation();
}

void SetDurationUnits(DurationUnits units) {
    Units() = std::move(units);
}

std::string LNToString(const LargeNumber& ln, int precisionNumber) {
    const std::string_view sep = DecimalFormat::DecimalSeparator();
    char buf[kTextRoom];
    double w = 0.0;
    if (IsSmallAmount(ln, w)) {
        // Small amounts get two decimals here whatever precision was asked for.
        if (w < 10.0) {
            return std::string(buf, DecimalFormat::Write(buf, w, 2, false, sep));
        }
        // Only an unnormalised stored value gets here; it shows its number alone.
        const Style s = StyleFor(ln, precisionNumber);
        return std::string(buf, DecimalFormat::Write(buf, ln.coefficient, s.decimals, s.fixed, sep));
    }
    // Infinity and NaN have no usable mantissa, so they stay on the ordinary path. Magnitudes of
    // zero or below do too, as amounts under a thousand look alike in all notations.
    if (ln.magnitude > 0 && CurrentNotation() != NumberNotation::Letters && std::isfinite(ln.coefficient)) {
        return std::string(buf, WriteExponent(buf, ln, CurrentNotation(), sep));
    }
    const Style s = StyleFor(ln, precisionNumber);
    std::size_t n = DecimalFormat::Write(buf, ln.coefficient, s.decimals, s.fixed, sep);
    if (ln.magnitude != 0) {
        n = AppendName(buf, n, ln.magnitude);
    }
    return std::string(buf, n);
}

std::string GenerateShotTimeTextHours(int timeInSeconds) {
    const int t = timeInSeconds;
    if (t <= 60) {
        return Duration({{t, Unit::Seconds}});
    }
    const int totalHours = t / 3600;
    const int minutes = t / 60 % 60;
    const int seconds = t % 60;
    // Whole days count as hours too: 24h 2m, not 2m 0s.
    if (totalHours >= 1) {
        return Duration({{totalHours, Unit::Hours}, {minutes, Unit::Minutes}});
    }
    return Duration({{minutes, Unit::Minutes}, {seconds, Unit::Seconds}});
}

std::string GenerateLongTimeTextDays(int timeInSeconds) {
    std::string s;
    AppendLongTimeTextDays(s, timeInSeconds);
    return s;
}

void AppendLongTimeTextDays(std::string& out, int timeInSeconds) {
    const int t = timeInSeconds;
    if (t <= 60) {
        AppendDuration(out, {{t, Unit::Seconds}});
        return;
    }
    const int totalHours = t / 3600;
    const int hours = totalHours % 24;
    const int minutes = t / 60 % 60;
    const int seconds = t % 60;
    if (hours >= 1 && totalHours < 24) {
        AppendDuration(out, {{hours, Unit::Hours}, {minutes, Unit::Minutes}});
    } else if (totalHours >= 24) {
        AppendDuration(out, {{t / 86400, Unit::Days}, {hours, Unit::Hours}, {minutes, Unit::Minutes}});
    } else {
        AppendDuration(out, {{minutes, Unit::Minutes}, {seconds, Unit::Seconds}});
    }
}

std::string FormatMinutes(std::chrono::seconds t) {
    std::string s;
    // Minutes within the hour. The colon belongs to this piece, so hours, minutes and seconds can
    // be joined as they are.
    AppendTwoDigits(s, static_cast<int>(t.count() / 60 % 60));
    s.push_back(':');
    return s;
}

std::string FormatSeconds(std::chrono::seconds t) {
    std::string s;
    AppendTwoDigits(s, static_cast<int>(t.count() % 60));
    return s;
}

std::string FormatHours(std::chrono::seconds t) {
    std::string s;
    // Wraps at a full day: 25 hours give "01:".
    AppendTwoDigits(s, static_cast<int>(t.count() / 3600 % 24));
    s.push_back(':');
    return s;
}

// Minutes and seconds only, with whole hours left out: 3725 seconds give "02:05".
std::string GenerateShortTimeText(int timeInSeconds) {
    const std::chrono::seconds t(timeInSeconds);
    return FormatMinutes(t) + FormatSeconds(t);
}

std::string NumberToString(int number) {
    // Single precision throughout, as the amounts on the badges always were.
    const float n = static_cast<float>(number);
    // Negative numbers take this path too and are written in full.
    if (number < 1000) {
        std::string s;
        AppendInt(s, number);
        return s;
    }
    if (number < 10000) {
        // Floor keeps a count from rounding up into the next band. Decimals shrink as the whole
        // part grows: 9999 gives 9.99K, 12345 gives 12.3K and 999999 gives 999K.
        return WithSuffix(std::floor(n / 1000.0f * 100.0f) / 100.0f, 'K');
    }
    if (number < 100000) {
        return WithSuffix(std::floor(n / 1000.0f * 10.0f) / 10.0f, 'K');
    }
    if (number < 1000000) {
        return WithSuffix(std::floor(n / 1000.0f), 'K');
    }
    if (number < 10000000) {
        return WithSuffix(std::floor(n / 1000000.0f * 100.0f) / 100.0f, 'M');
    }
    // The last band has no upper end, so the whole part just grows: 1234567890 gives 1234.5M.
    return WithSuffix(std::floor(n / 1000000.0f * 10.0f) / 10.0f, 'M');
}

std::string ToRoman(int number) {
    if (number < 0 || number > 3999) {
        throw std::out_of_range("insert value betwheen 1 and 3999");
    }
    static constexpr struct {
        int value;
        const char* text;
    } kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    std::string s;
    // The greedy walk depends on the table running downward with the subtractive pairs in their
    // places: 1994 takes M, CM, XC and IV. With 900 after 500 it would spell DCCCC instead of CM.
    for (const auto& numeral : kNumerals) {
        while (number >= numeral.value) {
            s.append(numeral.text);
            number -= numeral.value;
        }
    }
    return s;
}

void PlaceLNToText(const LargeNumber& ln, ITextField& numberText, ITextField* descriptionText, bool /*showAsInt*/) {
    const std::string_view sep = DecimalFormat::DecimalSeparator();
    char buf[kTextRoom];
    double w = 0.0;
    if (IsSmallAmount(ln, w)) {
        // Only an unnormalised coefficient gets this far, such as 20000 at magnitude -1; both
        // fields then keep their earlier text.
        if (w >= 10.0) {
            return;
        }
        numberText.SetText(std::string_view(buf, DecimalFormat::Write(buf, w, 4, false, sep)));
        if (descriptionText != nullptr) {
            // Clears the name a previous amount may have left in the field.
            descriptionText->SetText({});
        }
        return;
    }
    // Whole numbers below thousandLN, up to one decimal from there on.
    const std::size_t n = ln < thousandLN ? DecimalFormat::Write(buf, ln.coefficient, 0, true, sep)
                                          : DecimalFormat::Write(buf, ln.coefficient, 1, false, sep);
    numberText.SetText(std::string_view(buf, n));
    if (descriptionText != nullptr) {
        descriptionText->SetText(ln.magnitude != 0 ? std::string_view(LargeNumber::GetLargeNumberName(ln.magnitude))
                                                   : std::string_view());
    }
}

// Puts number and name into one field with a space between, where LNToString joins them directly:
// 2 at magnitude 2 reads "2 M" here and "2M" there.
void PlaceLNToSingleText(const LargeNumber& ln, ITextField& numberText, bool /*showAsInt*/) {
    const std::string_view sep = DecimalFormat::DecimalSeparator();
    char buf[kTextRoom];
    double w = 0.0;
    if (IsSmallAmount(ln, w)) {
        if (w >= 10.0) {
            return;
        }
        // The amount is already written out in full; a name after it would
        // scale it a second time.
        numberText.SetText(std::string_view(buf, DecimalFormat::Write(buf, w, 4, false, sep)));
        return;
    }
    std::size_t n = ln < thousandLN ? DecimalFormat::Write(buf, ln.coefficient, 0, true, sep)
                                    : DecimalFormat::Write(buf, ln.coefficient, 1, false, sep);
    if (ln.magnitude != 0) {
        // Magnitude zero has an empty name, so skipping it also avoids a trailing space.
        buf[n++] = ' ';
        n = AppendName(buf, n, ln.magnitude);
    }
    numberText.SetText(std::string_view(buf, n));
}

}  // namespace rf::Utils
