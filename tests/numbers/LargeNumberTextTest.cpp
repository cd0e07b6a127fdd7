/*
 * Pins the exact text that amounts and plain numbers turn into, character for character.
 * Parameterised cases pair an input with its expected text, and the plain tests check what text
 * alone cannot show: that a shared buffer or a caller's string keeps its storage, that a name is
 * the same object on a later call, and that a number of places out of range throws. ToString's
 * text is a number cut to three places, a space and a magnitude name, and the later groups test
 * the number writing and the names on their own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/TestNames.h"
#include "numbers/LargeNumber.h"
#include "numbers/StringBuilderExtensions.h"

namespace rf {
namespace {

// Gives the coefficient and the power of a thousand directly. A case can then reach magnitude
// 1001, about 1e3003, which no double could hold.
LargeNumber R(double c, int m) {
    return LargeNumber::Raw(c, m);
}

// --- ToString --------------------------------------------------------------

struct TextCase {
    LargeNumber n;
    const char* text;
};

class LargeNumberToString : public ::testing::TestWithParam<TextCase> {};

// The two calls must agree on every case, since one text is expected of both. The buffer is
// compared at once because the next call rewrites it.
TEST_P(LargeNumberToString, CoefficientSpaceName) {
    const auto& c = GetParam();
    EXPECT_EQ(c.n.ToString(), c.text);
    EXPECT_EQ(c.n.ToStringBuffer(), c.text);
}

// The text is the coefficient cut to three places, then a space and the name, so 1234567 is
// 1.234567 at magnitude 2 and reads "1.234 M". Small amounts scale the other way: 0.25 is 250 at
// magnitude -1. At magnitude 0 there is no name and no trailing space, and negative zero loses its
// sign.
INSTANTIATE_TEST_SUITE_P(Texts, LargeNumberToString,
                         ::testing::Values(TextCase{LargeNumber(1234567), "1.234 M"}, TextCase{LargeNumber(532), "532"},
                                           TextCase{LargeNumber(1500), "1.5 K"},
                                           TextCase{LargeNumber(0.25), "250 Thousandth"}, TextCase{LargeNumber(0), "0"},
                                           TextCase{LargeNumber(5e6), "5 M"}, TextCase{LargeNumber(-2500), "-2.5 K"},
                                           TextCase{R(12.3449999, 0), "12.344"},  // truncated
                                           TextCase{LargeNumber(5e15), "5 aa"}, TextCase{R(1, 30), "1 az"},
                                           TextCase{R(1.5, 1001), "1.5 Humongous!"},
                                           TextCase{R(7, -11), "7 Decillionth"}, TextCase{R(7, -12), "7 e-36"},
                                           TextCase{R(-0.0, 0), "0"}),
                         [](const auto& p) { return "Of" + testing::AmountName(p.param.n); });

TEST(LargeNumberToString, SharedBufferIsReusedWithoutGrowing) {
    // This is a reference to the shared buffer, not a copy, so the next call to ToStringBuffer
    // replaces its text. Only the address and capacity are checked here.
    const std::string& first = R(1.5, 2).ToStringBuffer();
    const char* data = first.data();
    EXPECT_GE(first.capacity(), 44u);
    const std::string& second = R(123.456, 1001).ToStringBuffer();
    EXPECT_EQ(&first, &second);
    // An unchanged data pointer means the longer second text, 18 characters, was written into the
    // same storage without a new allocation.
    EXPECT_EQ(second.data(), data);
    EXPECT_EQ(second, "123.456 Humongous!");
}

// --- Names of magnitudes -------------------------------------------------

struct NameCase {
    int base;
    const char* name;
};

class LargeNumberName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LargeNumberName, ByMagnitude) {
    const auto& c = GetParam();
    EXPECT_EQ(LargeNumber::GetLargeNumberName(c.base), c.name);
}

// From magnitude 5 the name is two letters counted in base 26 from "aa": 31 is 26 past the start,
// so the first letter moves on and gives "ba". Magnitude 1000 is 995 past it, which is 38 * 26 +
// 7, hence 'a' + 38 = U+0087 followed by 'h'. Below -11 the name is the power of ten, three times
// the magnitude, so -12 gives "e-36". Beyond 1000 either way one fixed name serves, even for
// INT_MAX and INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Names, LargeNumberName,
    ::testing::Values(NameCase{0, ""}, NameCase{1, "K"}, NameCase{2, "M"}, NameCase{3, "B"}, NameCase{4, "T"},
                      NameCase{5, "aa"}, NameCase{6, "ab"}, NameCase{30, "az"}, NameCase{31, "ba"}, NameCase{680, "zz"},
                      NameCase{681, "{a"}, NameCase{707, "|a"},
                      // The first letter keeps running past the ASCII range, written as UTF-8 (U+0087).
                      NameCase{1000, "\xC2\x87h"}, NameCase{1001, "Humongous!"}, NameCase{INT_MAX, "Humongous!"},
                      NameCase{-1, "Thousandth"}, NameCase{-2, "Millionth"}, NameCase{-11, "Decillionth"},
                      NameCase{-12, "e-36"}, NameCase{-1000, "e-3000"}, NameCase{-1001, "Humongouth!"},
                      NameCase{INT_MIN, "Humongouth!"}),
    [](const auto& p) { return "Magnitude" + testing::NumberName(p.param.base); });

// Names are table entries: the same object on every call, never rewritten.
TEST(LargeNumberName, ReferencesStayValid) {
    const std::string& aa = LargeNumber::GetLargeNumberName(5);
    // A request for another name comes in between, so a single reused string would be caught by
    // the checks below.
    LargeNumber::GetLargeNumberName(6);
    EXPECT_EQ(&aa, &LargeNumber::GetLargeNumberName(5));
    EXPECT_EQ(aa, "aa");
}

TEST(LargeNumberName, NoNameHoldsASpace) {
    // LNToString splits ToString's text at the space; a name with one would break it.
    for (int b = -1100; b <= 1100; ++b) {
        // The loop runs past 1001 on both sides, so it covers the fixed outer names as well as the
        // computed ones.
        EXPECT_EQ(LargeNumber::GetLargeNumberName(b).find(' '), std::string::npos) << b;
    }
}

// --- ConvertAndAppend --------------------------------------------------------

struct AppendCase {
    double value;
    int places;
    bool pad;
    const char* text;
};

class ConvertAndAppendDouble : public ::testing::TestWithParam<AppendCase> {};

TEST_P(ConvertAndAppendDouble, TruncatesToPlaces) {
    const auto& c = GetParam();
    // The text already in the string must survive, which shows that the call appends and does not
    // overwrite.
    std::string sb = "x=";
    std::string& back = StringBuilderExtensions::ConvertAndAppend(sb, c.value, c.places, c.pad);
    // The call hands back the caller's own string, so calls can be chained.
    EXPECT_EQ(&back, &sb);
    EXPECT_EQ(sb, std::string("x=") + c.text);
}

// Digits past the asked places are cut, not rounded: 999.999999 stays "999.999". Without padding
// trailing zeros go, and the point goes with them, so 1.05 to one place is "1". A value cut to
// nothing loses its sign too, so -0.0004 reads "0". The 3e9 and 1e20 cases have whole parts too
// big for a 32-bit and a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Doubles, ConvertAndAppendDouble,
    ::testing::Values(AppendCase{1.5, 3, false, "1.5"}, AppendCase{12.05, 3, false, "12.05"},
                      AppendCase{7.0004, 3, false, "7"}, AppendCase{12.3449999, 3, false, "12.344"},
                      AppendCase{1.5, 3, true, "1.500"}, AppendCase{12.05, 3, true, "12.050"},
                      // No point at all when the places truncate to zero, even with zero-filling.
                      AppendCase{7.0004, 3, true, "7"}, AppendCase{0, 3, false, "0"}, AppendCase{3.999, 0, true, "3"},
                      AppendCase{1.05, 1, false, "1"}, AppendCase{123.456, 2, true, "123.45"},
                      AppendCase{2.5, 15, false, "2.5"}, AppendCase{999.999999, 3, false, "999.999"},
                      // 1.001 is stored a hair below itself, and truncation shows it.
                      AppendCase{1.001, 3, false, "1"}, AppendCase{1.0015, 3, false, "1.001"},
                      AppendCase{-2.5, 3, false, "-2.5"}, AppendCase{-12.05, 3, true, "-12.050"},
                      // Between -1 and 0 the sign is kept although the whole part is 0.
                      AppendCase{-0.5, 3, false, "-0.5"}, AppendCase{-0.0004, 3, false, "0"},
                      AppendCase{3e9, 2, false, "3000000000"}, AppendCase{1e20, 3, false, "100000000000000000000"},
                      AppendCase{std::numeric_limits<double>::quiet_NaN(), 3, false, "NaN"},
                      AppendCase{-std::numeric_limits<double>::infinity(), 3, false, "-Infinity"}),
    [](const auto& p) {
        // gtest needs unique names within a suite. The same value appears with and without
        // padding, so places and padding are part of the name.
        return testing::NumberName(p.param.value) + "_" + testing::NumberName(p.param.places) + "Places" +
               (p.param.pad ? "Padded" : "");
    });

// Places from 0 to 15 are accepted, so the checks sit just outside both ends and on the last valid
// value.
TEST(ConvertAndAppendDouble, PlacesOutsideTableThrow) {
    std::string sb;
    EXPECT_THROW(StringBuilderExtensions::ConvertAndAppend(sb, 1.5, -1, false), std::out_of_range);
    EXPECT_THROW(StringBuilderExtensions::ConvertAndAppend(sb, 1.5, 16, false), std::out_of_range);
    EXPECT_NO_THROW(StringBuilderExtensions::ConvertAndAppend(sb, 1.5, 15, false));
}

// The two appends make 18 characters, well inside the 44 reserved, so a changed data pointer would
// mean that a call built its text elsewhere or reallocated. The expected text is "-123.456" and
// "1000000.25" run together.
TEST(ConvertAndAppendDouble, WritesInPlace) {
    std::string sb;
    sb.reserve(44);
    const char* data = sb.data();
    StringBuilderExtensions::ConvertAndAppend(sb, -123.4567, 3, true);
    StringBuilderExtensions::ConvertAndAppend(sb, 1000000.25, 15, false);
    EXPECT_EQ(sb.data(), data);
    EXPECT_EQ(sb, "-123.4561000000.25");
}

struct IntCase {
    int value;
    const char* text;
};

class ConvertAndAppendInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ConvertAndAppendInt, DecimalDigits) {
    const auto& c = GetParam();
    std::string sb = "#";
    StringBuilderExtensions::ConvertAndAppend(sb, c.value);
    EXPECT_EQ(sb, std::string("#") + c.text);
}

// INT_MIN has no positive counterpart in int, so code that simply negates the value would overflow
// on it. The 10 checks that a final zero digit is kept.
INSTANTIATE_TEST_SUITE_P(Ints, ConvertAndAppendInt,
                         ::testing::Values(IntCase{0, "0"}, IntCase{7, "7"}, IntCase{10, "10"}, IntCase{-42, "-42"},
                                           IntCase{INT_MAX, "2147483647"}, IntCase{INT_MIN, "-2147483648"}),
                         [](const auto& p) { return "Of" + testing::NumberName(p.param.value); });

}  // namespace
}  // namespace rf
