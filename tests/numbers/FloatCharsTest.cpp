/*
 * Compares the text written by floatchars::fallback with that of std::to_chars, and checks its
 * parser against a table of expected results. For floats, SampleFloats supplies one shared set of
 * values and ExpectSame runs a pair of writers over it. Doubles with a precision have their own
 * short list and are compared in place, in fixed and scientific form. Comparison is by string, so
 * a difference in sign, exponent or digit count shows.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/FloatChars.h"

namespace rf {
namespace {

// The browser build writes numbers through the fallback; every form must be
// the standard library's to the character, or texts and saves would differ
// between the two builds.

std::vector<float> SampleFloats() {
    // 16777216 is 2^24, beyond which a float can't hold every whole number; 16777217.0f already
    // rounds to it. The limits at the end add the smallest normal, largest finite and smallest
    // subnormal values.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 -0.1f,
                                 1.0f,
                                 1.5f,
                                 2.0f,
                                 3.14159f,
                                 100.0f,
                                 1e10f,
                                 1e30f,
                                 123456789.0f,
                                 16777216.0f,
                                 16777217.0f,
                                 0.3f,
                                 1e-7f,
                                 5e-5f,
                                 9.999999e-5f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::epsilon()};
    // Every power of two: there the float's interval is lopsided.
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
    // The seed is fixed so that a failing run can be repeated. Drawing bit patterns instead of
    // values spreads the samples evenly over the exponents, and 0x7F7FFFFF is the largest finite
    // float, so no infinity or NaN is drawn.
    std::mt19937 random(42);
    std::uniform_int_distribution<uint32_t> bits(0, 0x7F7FFFFFu);
    for (int i = 0; i < 100000; ++i) values.push_back(BitCast<float>(bits(random)));
    // The game's own sizes: multipliers, seconds, prices.
    std::uniform_real_distribution<float> small(0.0f, 1000.0f);
    for (int i = 0; i < 20000; ++i) values.push_back(small(random));
    return values;
}

// Both writers take a buffer's start and end and return the end of their text, so the strings are
// built by length and need no terminator.
template <class F, class G>
void ExpectSame(const std::vector<float>& values, F ours, G standard, const char* what) {
    int differences = 0;
    for (const float v : values) {
        char a[512], b[512];
        const std::string mine(a, ours(a, a + sizeof a, v));
        const std::string theirs(b, standard(b, b + sizeof b, v));
        // The counter rises on each mismatch but only the first five are printed. With 8
        // mismatches there are five messages, and the closing check reports 8.
        if (mine != theirs && ++differences <= 5)
            ADD_FAILURE() << what << " of " << theirs << " (bits " << std::hex << BitCast<uint32_t>(v) << "): " << mine;
    }
    EXPECT_EQ(differences, 0) << what;
}

TEST(FloatChars, TheFallbackWritesFloatsAsTheStandardLibraryDoes) {
    const std::vector<float> values = SampleFloats();
    ExpectSame(
        values, [](char* f, char* l, float v) { return floatchars::fallback::Shortest(f, l, v); },
        [](char* f, char* l, float v) { return std::to_chars(f, l, v).ptr; }, "shortest");
    ExpectSame(
        values, [](char* f, char* l, float v) { return floatchars::fallback::ShortestFixed(f, l, v); },
        [](char* f, char* l, float v) { return std::to_chars(f, l, v, std::chars_format::fixed).ptr; },
        "shortest fixed");
}

TEST(FloatChars, TheFallbackWritesDoublesWithAPrecisionAsTheStandardLibraryDoes) {
    // 0.5, 1.5, 2.5 and 0.125 are exact ties, which go to the even digit: 2.5 gives "2" at
    // precision 0. 2.675 lies just below its tie in binary and gives "2.67".
    const std::vector<double> values = {0.0,        -0.0,
                                        0.5,        1.5,
                                        2.5,        -2.5,
                                        0.125,      1e15,
                                        123456.789, 9.999999999999995,
                                        1e300,      -1e-300,
                                        0x1p63,     12345678901234567890.0,
                                        4.35,       2.675};
    for (const double v : values) {
        for (const int precision : {0, 1, 2, 14}) {
            // The longest text is 1e300 in fixed form with 14 places: 301 digits, the point and 14
            // more, 316 characters.
            char a[512], b[512];
            EXPECT_EQ(std::string(a, floatchars::fallback::Fixed(a, a + sizeof a, v, precision)),
                      std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, precision).ptr))
                << v << " fixed " << precision;
            EXPECT_EQ(std::string(a, floatchars::fallback::Scientific(a, a + sizeof a, v, precision)),
                      std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, precision).ptr))
                << v << " scientific " << precision;
        }
    }
}

TEST(FloatChars, TheFallbackReadsWhatTheStandardLibraryReads) {
    struct Case {
        std::string text;
        std::size_t consumed;  // 0: nothing read
        double value;
    };
    // A leading plus or space is refused, and reading stops at the first character that doesn't
    // belong to the number, so "7 " consumes 1.
    const std::vector<Case> cases = {
        {"0.1", 3, 0.1}, {"-2.5e3", 6, -2500.0}, {"1e400x", 5, HUGE_VAL}, {"7 ", 1, 7.0},
        {"", 0, 0.0},    {"+1", 0, 0.0},         {" 1", 0, 0.0},          {"abc", 0, 0.0},
    };
    for (const Case& c : cases) {
        double mine = 0.0;
        const char* end = floatchars::fallback::Parse(c.text.data(), c.text.data() + c.text.size(), mine);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text.data()), c.consumed) << c.text;
        // "1e400" is out of range: its five characters must be consumed, but the value left behind
        // is not checked.
        if (c.consumed != 0 && std::isfinite(c.value)) {
            EXPECT_EQ(mine, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace rf
