/*
 * Pins the display texts that Utils makes from amounts, durations and integers, along with the
 * writes it makes to text fields and its lookup of enum values by name. Most groups are tables of
 * an input and its exact text. LNToString is also compared with LongWay, a plain second
 * implementation, over thousands of random values and a grid of edge magnitudes. Text fields are
 * replaced by a fake that records the last text and counts the writes, so a field left alone can
 * be told from one set to empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/TestNames.h"
#include "numbers/DecimalFormat.h"
#include "numbers/ITextField.h"
#include "numbers/LargeNumber.h"
#include "numbers/Utils.h"

namespace rf {
namespace {

// Stores the pair as given, without normalising. Cases such as R(25000, -1) depend on that.
LargeNumber R(double c, int m) {
    return LargeNumber::Raw(c, m);
}

// Texts are pinned to the C locale, whatever the machine's.
class CLocale : public ::testing::Environment {
public:
    // Runs once before the first test of the program. It fails if the locale cannot be set, as the
    // expected texts use a point for decimals.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr); }
};
// The variable exists so that the registration runs during static initialisation, before main.
// gtest takes ownership of the environment, so it must not be deleted here.
const auto* const kCLocale = ::testing::AddGlobalTestEnvironment(new CLocale);

// --- LNToString ----------------------------------------------------------------

struct LNCase {
    LargeNumber n;
    // -1 asks for the default: one decimal for amounts above 1000, otherwise none. From 0 to 2 it
    // is the largest number of decimals, with trailing zeros dropped. Any other value gives two
    // decimals with zeros kept.
    int precision;
    const char* text;
};

class LNToStringCases : public ::testing::TestWithParam<LNCase> {};

// A case is named by its amount and the precision asked for.
constexpr auto kByAmountAndPrecision = [](const auto& p) {
    const int precision = p.param.precision;
    // Some amounts appear at several precisions, such as 1234567 at 0 and at 2, so the amount
    // alone would give duplicate test names.
    return testing::AmountName(p.param.n) + "_" +
           (precision == -1 ? std::string("DefaultPlaces") : testing::NumberName(precision) + "Places");
};

TEST_P(LNToStringCases, ShortDisplayText) {
    const auto& c = GetParam();
    EXPECT_EQ(Utils::LNToString(c.n, c.precision), c.text);
}

// Rounding does not move an amount to the next name: 999.96 at magnitude 1 rounds to 1000.0 and
// reads "1000K", not "1M". The choice of a decimal looks at the whole amount, not the coefficient,
// so 1.96 thousand gets one and rounds to "2K", its zero dropped.
INSTANTIATE_TEST_SUITE_P(Money, LNToStringCases,
                         ::testing::Values(LNCase{LargeNumber(532), -1, "532"}, LNCase{LargeNumber(999.6), -1, "1000"},
                                           // Exactly 1000 is not above 1000: no decimal is considered.
                                           LNCase{LargeNumber(1000), -1, "1K"}, LNCase{LargeNumber(1500), -1, "1.5K"},
                                           LNCase{LargeNumber(1234567), -1, "1.2M"},
                                           LNCase{LargeNumber(5e15), -1, "5aa"}, LNCase{LargeNumber(0.25), -1, "0.25"},
                                           LNCase{LargeNumber(0), -1, "0"}, LNCase{LargeNumber(5e6), -1, "5M"},
                                           LNCase{R(999.96, 1), -1, "1000K"}, LNCase{R(1.96, 1), -1, "2K"},
                                           LNCase{R(1.04, 1), -1, "1K"}, LNCase{R(1, 30), -1, "1az"},
                                           LNCase{R(2.5, 1001), -1, "2.5Humongous!"},
                                           // Negative amounts are never above 1000, so they show no decimal.
                                           LNCase{LargeNumber(-2500), -1, "-3K"},
                                           LNCase{LargeNumber(-532.4), -1, "-532"}),
                         kByAmountAndPrecision);

// Halves round away from zero: 1.25 is exact in binary, and to one place it gives 1.3 and not the
// even 1.2. Precisions 3, 7 and -5 all fall into the padded two-decimal form, hence "1.20M" and
// "532.00".
INSTANTIATE_TEST_SUITE_P(
    Precisions, LNToStringCases,
    ::testing::Values(LNCase{LargeNumber(1234567), 0, "1M"}, LNCase{LargeNumber(1250000), 1, "1.3M"},
                      LNCase{LargeNumber(1234567), 2, "1.23M"}, LNCase{LargeNumber(1200000), 2, "1.2M"},
                      LNCase{LargeNumber(532.456), 2, "532.46"}, LNCase{LargeNumber(1000), 1, "1K"},
                      LNCase{LargeNumber(1200000), 3, "1.20M"}, LNCase{LargeNumber(1200000), 7, "1.20M"},
                      LNCase{LargeNumber(532), -5, "532.00"}, LNCase{LargeNumber(999.999), 2, "1000"}),
    kByAmountAndPrecision);

// Magnitude -1 from coefficient 1, and magnitude -2 from coefficient 100, are shown as plain
// fractions with up to two decimals, whatever precision is asked. So 999 at -1 is 0.999 and reads
// "1", and 500 at -2 is 0.0005 and reads "0". Negative coefficients fail both lower limits and
// keep the name.
INSTANTIATE_TEST_SUITE_P(SmallAmounts, LNToStringCases,
                         ::testing::Values(LNCase{R(250, -1), 2, "0.25"}, LNCase{R(999, -1), -1, "1"},
                                           LNCase{R(1, -1), -1, "0"}, LNCase{R(5, -1), 2, "0.01"},
                                           LNCase{R(500, -2), -1, "0"},
                                           // Below these ranges the magnitude name is written out.
                                           LNCase{R(5, -2), -1, "5Millionth"}, LNCase{R(50, -3), 2, "50Billionth"},
                                           LNCase{R(7, -12), -1, "7e-36"}, LNCase{R(-250, -1), -1, "-250Thousandth"},
                                           // An unnormalised stored value that does not fit shows its number alone.
                                           LNCase{R(25000, -1), -1, "25000"}),
                         kByAmountAndPrecision);

// The display form, written the long way: split ToString's text at the
// space and format the coefficient as the precision asks.
std::string LongWay(const LargeNumber& ln, int precision) {
    const std::string text = ln.ToString();
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The index goes one past the last character so that the end of the text closes the final part
    // just as a space does.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const double v = ln.coefficient;
    std::string t;
    switch (precision) {
        case -1:
            // A strict comparison on the whole amount, so exactly 1000 and all negative amounts
            // take no decimal.
            t = DecimalFormat::Format(v, ln > Utils::thousandLN ? 1 : 0, false);
            break;
        case 0:
        case 1:
        case 2:
            t = DecimalFormat::Format(v, precision, false);
            break;
        default:
            t = DecimalFormat::Format(v, 2, true);
    }
    // Tests the coefficient with its sign, so a negative small amount skips this branch and is
    // written with its name.
    if ((ln.magnitude == -1 && v >= 1) || (ln.magnitude == -2 && v >= 100)) {
        // Turns the coefficient back into the plain value: 250 at magnitude -1 becomes 250 / 1000
        // = 0.25. A normalised coefficient gives a result below 1. Only an unnormalised one, such
        // as 25000 giving 25, reaches 10 and returns its number without a name.
        const double w = v / static_cast<double>(std::pow(1000.0f, static_cast<float>(-ln.magnitude)));
        return w < 10 ? DecimalFormat::Format(w, 2, false) : t;
    }
    // At magnitude 0 the name is empty and the text has no space, so there is one part and nothing
    // to add.
    return parts.size() >= 2 ? t + parts[1] : t;
}

TEST(LNToString, SameAsTheLongWay) {
    std::mt19937 rng(7);
    // The exponents are powers of ten, so the amounts run from magnitude -4 to 13 and each scale
    // is drawn about equally often.
    std::uniform_real_distribution<double> exponent(-12.0, 40.0);
    // From -2 to 3 this reaches every branch of the switch, including the default from both sides.
    std::uniform_int_distribution<int> precision(-2, 3);
    std::bernoulli_distribution negative(0.2);
    for (int i = 0; i < 20000; ++i) {
        double v = std::pow(10.0, exponent(rng));
        if (i % 5 == 0) {
            // Values below 0.05 become zero here, so the comparison meets zero as well.
            v = std::round(v * 10.0) / 10.0;  // many exact one-decimal values
        }
        const LargeNumber n(negative(rng) ? -v : v);
        const int p = precision(rng);
        // ASSERT stops at the first mismatch, which keeps one fault from printing thousands of
        // failures.
        ASSERT_EQ(Utils::LNToString(n, p), LongWay(n, p))
            << n.coefficient << " at " << n.magnitude << ", precision " << p;
    }
    // The magnitudes lie on both sides of the places where names change form, such as 4 and 5 or
    // 1000 and 1001. Coefficients 99.95 and 100.0 straddle the limit for small amounts at
    // magnitude -2.
    for (int m : {-1000, -13, -12, -3, -2, -1, 0, 1, 4, 5, 680, 681, 1000, 1001, 5000}) {
        for (double c : {1.0, 1.05, 99.95, 100.0, 999.96, -7.5}) {
            ASSERT_EQ(Utils::LNToString(R(c, m), -1), LongWay(R(c, m), -1)) << c << " at " << m;
        }
    }
}

// --- Durations -----------------------------------------------------------------

struct DurationCase {
    int seconds;
    const char* text;
};

constexpr auto kBySeconds = [](const auto& p) { return testing::NumberName(p.param.seconds) + "Seconds"; };

class ShotTimeText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ShotTimeText, HoursMinutesOrSeconds) {
    EXPECT_EQ(Utils::GenerateShotTimeTextHours(GetParam().seconds), GetParam().text);
}

// Minutes start only above 60 seconds, so 60 is still "60s", while hours start at exactly 3600.
// With hours shown the seconds are cut, not rounded: 86399 is 23h 59m 59s and reads "23h 59m".
// Hours run on past 24, and a negative time stays in the seconds form.
INSTANTIATE_TEST_SUITE_P(Texts, ShotTimeText,
                         ::testing::Values(DurationCase{45, "45s"}, DurationCase{60, "60s"}, DurationCase{0, "0s"},
                                           DurationCase{-5, "-5s"}, DurationCase{61, "1m 1s"},
                                           DurationCase{125, "2m 5s"}, DurationCase{3599, "59m 59s"},
                                           DurationCase{3600, "1h 0m"}, DurationCase{5400, "1h 30m"},
                                           DurationCase{86399, "23h 59m"}, DurationCase{90000, "25h 0m"},
                                           // A whole day plus minutes is still told in hours.
                                           DurationCase{86400 + 120, "24h 2m"}),
                         kBySeconds);

class LongTimeText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(LongTimeText, DaysHoursMinutesOrSeconds) {
    EXPECT_EQ(Utils::GenerateLongTimeTextDays(GetParam().seconds), GetParam().text);
    // Appended, the same words follow what the buffer held.
    std::string buffer = "in ";
    // Starts from a buffer that already holds text, so a version that cleared it first would fail.
    Utils::AppendLongTimeTextDays(buffer, GetParam().seconds);
    EXPECT_EQ(buffer, std::string("in ") + GetParam().text);
}

// Days appear from exactly 86400 seconds, and then hours and minutes are written even when zero.
// 93784 seconds is 1 day, 2 hours, 3 minutes and 4 seconds, and the last 4 are dropped.
INSTANTIATE_TEST_SUITE_P(Texts, LongTimeText,
                         ::testing::Values(DurationCase{45, "45s"}, DurationCase{60, "60s"}, DurationCase{125, "2m 5s"},
                                           DurationCase{3599, "59m 59s"}, DurationCase{3600, "1h 0m"},
                                           DurationCase{7380, "2h 3m"}, DurationCase{86399, "23h 59m"},
                                           DurationCase{86400, "1d 0h 0m"}, DurationCase{86400 + 120, "1d 0h 2m"},
                                           DurationCase{93784, "1d 2h 3m"}, DurationCase{200000, "2d 7h 33m"}),
                         kBySeconds);

class ShortTimeText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ShortTimeText, MinutesColonSeconds) {
    EXPECT_EQ(Utils::GenerateShortTimeText(GetParam().seconds), GetParam().text);
}

// The minutes are those within the hour, so anything longer loses its hours: 3661 seconds is 61
// minutes and 1 second but reads "01:01".
INSTANTIATE_TEST_SUITE_P(Texts, ShortTimeText,
                         ::testing::Values(DurationCase{245, "04:05"}, DurationCase{0, "00:00"},
                                           DurationCase{59, "00:59"}, DurationCase{600, "10:00"},
                                           DurationCase{3599, "59:59"}, DurationCase{3661, "01:01"}),
                         kBySeconds);

// Hours and minutes carry their own colon and seconds do not, so the three parts can be joined as
// they are. Hours wrap at 24, so 25 hours gives "01:", and a negative second count keeps its sign
// before the two digits.
TEST(TimeParts, TwoDigitsEach) {
    using std::chrono::seconds;
    EXPECT_EQ(Utils::FormatMinutes(seconds(245)), "04:");
    EXPECT_EQ(Utils::FormatSeconds(seconds(245)), "05");
    EXPECT_EQ(Utils::FormatHours(seconds(3661)), "01:");
    EXPECT_EQ(Utils::FormatHours(seconds(90000)), "01:");  // hours of the day
    EXPECT_EQ(Utils::FormatHours(seconds(13 * 3600)), "13:");
    EXPECT_EQ(Utils::FormatSeconds(seconds(-5)), "-05");
}

// --- NumberToString and ToRoman --------------------------------------------

struct IntTextCase {
    int number;
    const char* text;
};

class NumberToStringCases : public ::testing::TestWithParam<IntTextCase> {};

TEST_P(NumberToStringCases, CutsDigits) {
    EXPECT_EQ(Utils::NumberToString(GetParam().number), GetParam().text);
}

// Digits are cut, unlike in LNToString, which rounds: 1239 reads "1.23K". From a thousand up to
// ten million or so three significant digits are kept, so decimals shrink as the whole part grows,
// from 9.99K to 12.3K to 100K. Millions are the largest unit, so INT_MAX reads "2147.4M".
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberToStringCases,
    ::testing::Values(IntTextCase{0, "0"}, IntTextCase{999, "999"}, IntTextCase{-5, "-5"}, IntTextCase{1000, "1K"},
                      IntTextCase{1010, "1.01K"}, IntTextCase{1234, "1.23K"}, IntTextCase{1239, "1.23K"},
                      IntTextCase{9999, "9.99K"}, IntTextCase{10000, "10K"}, IntTextCase{12345, "12.3K"},
                      IntTextCase{99999, "99.9K"}, IntTextCase{100000, "100K"}, IntTextCase{999999, "999K"},
                      IntTextCase{1000000, "1M"}, IntTextCase{1234567, "1.23M"}, IntTextCase{9999999, "9.99M"},
                      IntTextCase{10000000, "10M"}, IntTextCase{12345678, "12.3M"}, IntTextCase{INT_MAX, "2147.4M"}),
    [](const auto& p) { return "Of" + testing::NumberName(p.param.number); });

class ToRomanCases : public ::testing::TestWithParam<IntTextCase> {};

TEST_P(ToRomanCases, SubtractivePairs) {
    EXPECT_EQ(Utils::ToRoman(GetParam().number), GetParam().text);
}

// Each digit is written separately: 1994 is M, CM, XC and IV. Zero gives an empty text and does
// not throw, and 3999 is the largest value accepted.
INSTANTIATE_TEST_SUITE_P(Numerals, ToRomanCases,
                         ::testing::Values(IntTextCase{0, ""}, IntTextCase{1, "I"}, IntTextCase{3, "III"},
                                           IntTextCase{4, "IV"}, IntTextCase{9, "IX"}, IntTextCase{14, "XIV"},
                                           IntTextCase{40, "XL"}, IntTextCase{90, "XC"}, IntTextCase{400, "CD"},
                                           IntTextCase{900, "CM"}, IntTextCase{1994, "MCMXCIV"},
                                           IntTextCase{2024, "MMXXIV"}, IntTextCase{3999, "MMMCMXCIX"}),
                         [](const auto& p) { return "Of" + testing::NumberName(p.param.number); });

TEST(ToRoman, OutsideRangeThrowsWithMessage) {
    for (int bad : {-1, 4000, INT_MIN, INT_MAX}) {
        try {
            Utils::ToRoman(bad);
            // Reached only if the call returned normally. The loop then goes on, so each bad value
            // is reported.
            ADD_FAILURE() << bad << " did not throw";
        } catch (const std::out_of_range& e) {
            // The message is compared letter for letter, so any change to its wording has to be
            // made here too.
            EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
        }
    }
}

// --- Text fields ---------------------------------------------------------------

class FakeTextField : public ITextField {
public:
    void SetText(std::string_view text) override {
        // Copies the text, because a string_view may point at a buffer that is gone or rewritten
        // by the time the test looks.
        value = std::string(text);
        ++writes;
    }
    // Empty until the first write, which keeps "never written" apart from "written as an empty
    // text".
    std::optional<std::string> value;
    // Counts the calls, so a field that is set twice fails even if its final text is right.
    int writes = 0;
};

struct PlaceCase {
    LargeNumber n;
    const char* number;       // nullptr: not written
    const char* description;  // nullptr: not written
    const char* single;       // nullptr: not written
};

class PlaceLNToTextCases : public ::testing::TestWithParam<PlaceCase> {};

// A null expectation means the field must not have been touched. Otherwise exactly one write with
// that text is required.
void ExpectField(const FakeTextField& f, const char* expected) {
    if (expected == nullptr) {
        EXPECT_EQ(f.writes, 0) << "wrote " << f.value.value_or("");
    } else {
        EXPECT_EQ(f.writes, 1);
        EXPECT_EQ(f.value, std::optional<std::string>(expected));
    }
}

TEST_P(PlaceLNToTextCases, TwoFieldsAndOne) {
    const auto& c = GetParam();
    FakeTextField number;
    FakeTextField description;
    Utils::PlaceLNToText(c.n, number, &description, false);
    ExpectField(number, c.number);
    ExpectField(description, c.description);

    // A fresh field, so that its write count covers this call alone.
    FakeTextField single;
    Utils::PlaceLNToSingleText(c.n, single, true);
    ExpectField(single, c.single);
}

// When there is no name the description field is still written, with an empty text, so a name
// shown earlier would not stay. The single text puts a space before the name and none when there
// is no name. Small amounts get up to four places here against two in LNToString: 123.456 at
// magnitude -1 is 0.123456 and reads "0.1235".
INSTANTIATE_TEST_SUITE_P(
    Amounts, PlaceLNToTextCases,
    ::testing::Values(PlaceCase{LargeNumber(532), "532", "", "532"}, PlaceCase{LargeNumber(999.6), "1000", "", "1000"},
                      PlaceCase{LargeNumber(1000), "1", "K", "1 K"}, PlaceCase{LargeNumber(1500), "1.5", "K", "1.5 K"},
                      PlaceCase{LargeNumber(1234567), "1.2", "M", "1.2 M"},
                      PlaceCase{LargeNumber(5e15), "5", "aa", "5 aa"}, PlaceCase{R(1.96, 2), "2", "M", "2 M"},
                      PlaceCase{LargeNumber(0), "0", "", "0"},
                      // Small amounts are written out in full, up to four places, without a name.
                      PlaceCase{LargeNumber(0.25), "0.25", "", "0.25"},
                      PlaceCase{R(123.456, -1), "0.1235", "", "0.1235"}, PlaceCase{R(250, -2), "0.0003", "", "0.0003"},
                      PlaceCase{R(5, -2), "5", "Millionth", "5 Millionth"},
                      // An unnormalised stored value that does not fit writes nothing.
                      PlaceCase{R(25000, -1), nullptr, nullptr, nullptr}),
    [](const auto& p) { return "Of" + testing::AmountName(p.param.n); });

// The description field may be null. Both routes are tried without it: 1500, which has a name to
// leave out, and 0.25, which is written out in full.
TEST(PlaceLNToText, WithoutDescriptionFieldWritesTheNumber) {
    FakeTextField number;
    Utils::PlaceLNToText(LargeNumber(1500), number, nullptr, false);
    EXPECT_EQ(number.value, std::optional<std::string>("1.5"));
    Utils::PlaceLNToText(LargeNumber(0.25), number, nullptr, false);
    EXPECT_EQ(number.value, std::optional<std::string>("0.25"));
}

// --- GetCheckedValue -------------------------------------------------------

enum class Fruit { Apple, Pear, Plum };

constexpr std::array<Utils::EnumName<Fruit>, 3> kFruitNames = {{
    {"Apple", Fruit::Apple},
    {"Pear", Fruit::Pear},
    {"Plum", Fruit::Plum},
}};

struct EnumCase {
    const char* text;
    Fruit expected;
};

class GetCheckedValueCases : public ::testing::TestWithParam<EnumCase> {};

// Plum is the default, so a match on Plum could not be told from a failed lookup. The cases that
// should match therefore use Apple and Pear.
TEST_P(GetCheckedValueCases, NameIgnoringCaseOrDefault) {
    EXPECT_EQ(Utils::GetCheckedValue(GetParam().text, Fruit::Plum, kFruitNames), GetParam().expected);
}

// The whole name must match apart from case: neither the shorter "Pea", the longer "Pears" nor "
// Pear" with its leading space finds Pear. Each gives the default.
INSTANTIATE_TEST_SUITE_P(Names, GetCheckedValueCases,
                         ::testing::Values(EnumCase{"Pear", Fruit::Pear}, EnumCase{"pear", Fruit::Pear},
                                           EnumCase{"APPLE", Fruit::Apple}, EnumCase{"Banana", Fruit::Plum},
                                           EnumCase{"", Fruit::Plum}, EnumCase{"Pea", Fruit::Plum},
                                           EnumCase{"Pears", Fruit::Plum}, EnumCase{" Pear", Fruit::Plum}),
                         [](const auto& p) { return testing::SpelledName(p.param.text); });

// The lookup is generic over the table, so a vector of pairs with int values works like the array
// of EnumName above. An unknown name returns the caller's default, here -1.
TEST(GetCheckedValue, TakesPairsToo) {
    const std::vector<std::pair<std::string, int>> names = {{"one", 1}, {"two", 2}};
    EXPECT_EQ(Utils::GetCheckedValue("TWO", -1, names), 2);
    EXPECT_EQ(Utils::GetCheckedValue("three", -1, names), -1);
}

}  // namespace
}  // namespace rf
