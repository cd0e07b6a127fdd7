/*
 * Feeds tables of strings and doubles to JsonWriter's two append functions and compares the text
 * they add with the exact JSON expected. Each row of a table becomes one test, and the stream
 * operators make a failing row print its expected JSON. The string rows cover quoting, escaping
 * and malformed UTF-8; the number rows cover the shortest digits that read back as the same
 * double, and the values JSON has no number for.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "app/tool/JsonWriter.h"
#include "common/TestNames.h"

namespace rf {
namespace {

struct StringCase {
    const char* name;
    std::string text;
    std::string json;
};

std::ostream& operator<<(std::ostream& os, const StringCase& c) {
    return os << c.json;
}

class JsonWriterString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonWriterString, QuotesAndEscapes) {
    // The buffer starts non-empty to prove that AppendString adds at the end and keeps what is
    // already there.
    std::string out = "x";
    JsonWriter::AppendString(out, GetParam().text);
    EXPECT_EQ(out, "x" + GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriterString,
    ::testing::Values(StringCase{"Empty", "", R"("")"}, StringCase{"PlainText", "1.234 M", R"("1.234 M")"},
                      StringCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                      StringCase{"ControlEscapes", "\n\r\t\b\f", R"("\n\r\t\b\f")"},
                      StringCase{"OtherControls", std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
                      StringCase{"NulByte", std::string("a\0b", 3), R"("a\u0000b")"},
                      StringCase{"LastAsciiChars", "{|}~\x7f", "\"{|}~\x7f\""},
                      // Well-formed UTF-8 passes through unchanged.
                      StringCase{"WellFormedUtf8", "\xC3\x97 \xE2\x82\xAC \xF0\x9F\x9A\x80",
                                 "\"\xC3\x97 \xE2\x82\xAC \xF0\x9F\x9A\x80\""},
                      // Stray or truncated bytes, overlong forms and surrogates become escapes.
                      StringCase{"StrayContinuationByte", "1 \x87h", R"("1 \u0087h")"},
                      StringCase{"TruncatedTwoByteForm", "\xC3", R"("\u00c3")"},
                      StringCase{"TruncatedThreeByteForm", "\xE2\x82", R"("\u00e2\u0082")"},
                      StringCase{"OverlongForm", "\xC0\xAF", R"("\u00c0\u00af")"},
                      StringCase{"Surrogate", "\xED\xA0\x80", R"("\u00ed\u00a0\u0080")"},
                      StringCase{"BeyondUnicode", "\xF4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"}),
    testing::ByName{});

struct NumberCase {
    double value;
    std::string json;
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
    return os << c.json;
}

class JsonWriterNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonWriterNumber, WritesShortestRoundTrip) {
    std::string out;
    JsonWriter::AppendNumber(out, GetParam().value);
    EXPECT_EQ(out, GetParam().json);
}

// The comparison is on text, so it can tell -0 from 0 and can check NaN, which equals nothing, not
// even itself. NaN and the infinities are expected as quoted strings, and NaN loses its sign.
INSTANTIATE_TEST_SUITE_P(Cases, JsonWriterNumber,
                         ::testing::Values(NumberCase{0.0, "0"}, NumberCase{-0.0, "-0"}, NumberCase{3.0, "3"},
                                           NumberCase{1.5, "1.5"}, NumberCase{-2.5, "-2.5"},
                                           NumberCase{1.234567, "1.234567"}, NumberCase{0.1, "0.1"},
                                           NumberCase{100.00000000000001, "100.00000000000001"},
                                           NumberCase{1e300, "1e+300"}, NumberCase{5e-324, "5e-324"},
                                           NumberCase{std::numeric_limits<double>::quiet_NaN(), R"("NaN")"},
                                           NumberCase{-std::numeric_limits<double>::quiet_NaN(), R"("NaN")"},
                                           NumberCase{std::numeric_limits<double>::infinity(), R"("Infinity")"},
                                           NumberCase{-std::numeric_limits<double>::infinity(), R"("-Infinity")"}),
                         [](const auto& p) { return "Of" + testing::NumberName(p.param.value); });

}  // namespace
}  // namespace rf
