#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "common/TestNames.h"
#include "numbers/DecimalFormat.h"

namespace rf {
namespace {

std::string Fmt(double v, int decimals, bool fixed, std::string_view sep = ".") {
    char buf[DecimalFormat::kMaxChars];
    return std::string(buf, DecimalFormat::Write(buf, v, decimals, fixed, sep));
}

std::string FmtViaDigits(double v, int decimals, bool fixed) {
    char buf[DecimalFormat::kMaxChars];
    return std::string(buf, DecimalFormat::WriteViaDigits(buf, v, decimals, fixed, "."));
}

struct FormatCase {
    double value;
    int decimals;
    bool fixed;
    const char* text;
};

class DecimalFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecimalFormatCases, RoundsLikeTheNumericFormats) {
    const auto& c = GetParam();
    EXPECT_EQ(Fmt(c.value, c.decimals, c.fixed), c.text);
    EXPECT_EQ(FmtViaDigits(c.value, c.decimals, c.fixed), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Known, DecimalFormatCases,
    ::testing::Values(
        // Carries into the whole part.
        FormatCase{999.96, 1, false, "1000"}, FormatCase{999.6, 0, false, "1000"}, FormatCase{9.995, 2, false, "10"},
        // Half away from zero, both signs.
        FormatCase{1.25, 1, false, "1.3"}, FormatCase{-1.25, 1, false, "-1.3"}, FormatCase{0.5, 0, false, "1"},
        FormatCase{-0.5, 0, false, "-1"}, FormatCase{2.5, 0, true, "3"}, FormatCase{1.04999, 1, false, "1"},
        // The double is cut to 15 digits first: these lie just below the
        // half-way point in binary and still round up.
        FormatCase{1.45, 1, false, "1.5"}, FormatCase{2.675, 2, false, "2.68"}, FormatCase{1.005, 2, true, "1.01"},
        FormatCase{0.285, 2, false, "0.29"}, FormatCase{0.145, 2, false, "0.15"},
        // ... but a value truly below it by more than the 15th digit does not.
        FormatCase{0.14499999999999, 2, false, "0.14"}, FormatCase{1.0449999999999, 2, false, "1.04"},
        // Trailing zeros: dropped, or kept for the fixed form.
        FormatCase{1.5, 2, true, "1.50"}, FormatCase{2, 2, true, "2.00"}, FormatCase{2, 2, false, "2"},
        FormatCase{1.20001, 2, false, "1.2"}, FormatCase{1.23456, 4, false, "1.2346"},
        FormatCase{1.00001, 4, false, "1"}, FormatCase{-1.5, 2, true, "-1.50"},
        // Rounding to zero leaves no sign.
        FormatCase{-0.04, 1, false, "0"}, FormatCase{-0.001, 2, true, "0.00"}, FormatCase{-0.0, 0, false, "0"},
        FormatCase{0, 2, true, "0.00"},
        // Outside the integer fast path.
        FormatCase{0.0001, 2, false, "0"}, FormatCase{0.00005, 4, false, "0.0001"},
        FormatCase{0.0000499999, 4, false, "0"}, FormatCase{1e-300, 2, true, "0.00"},
        FormatCase{1e20, 1, false, "100000000000000000000"},
        FormatCase{123456789012345678.0, 0, false, "123456789012346000"},
        FormatCase{1234567890.125, 2, true, "1234567890.13"}, FormatCase{1.25, 6, true, "1.250000"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), 2, false, "NaN"},
        FormatCase{std::numeric_limits<double>::infinity(), 2, false, "Infinity"},
        FormatCase{-std::numeric_limits<double>::infinity(), 0, false, "-Infinity"}),
    [](const auto& p) {
        return testing::NumberName(p.param.value) + "_" + std::to_string(p.param.decimals) + "Places" +
               (p.param.fixed ? "Fixed" : "");
    });

TEST(DecimalFormat, UsesTheGivenSeparator) {
    EXPECT_EQ(Fmt(1.5, 1, false, ","), "1,5");
    EXPECT_EQ(Fmt(-1234.5, 2, true, "\xD9\xAB"),
              "-1234\xD9\xAB"
              "50");  // Arabic decimal separator
    EXPECT_EQ(Fmt(12, 2, false, ","), "12");
}

TEST(DecimalFormat, SeparatorFollowsTheLocale) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    EXPECT_EQ(DecimalFormat::DecimalSeparator(), ".");
    EXPECT_EQ(DecimalFormat::Format(2.25, 1, false), "2.3");
    std::string s = "x";
    DecimalFormat::Append(s, 0.125, 2, true);
    EXPECT_EQ(s, "x0.13");
}

// The integer fast path must give exactly what rounding the 15-digit string
// gives. Random values, and values crowded around half-way points, where the
// two routes would part if the 15-digit window were off by a unit.
TEST(DecimalFormat, FastPathMatchesDigitRoute) {
    std::mt19937_64 rng(20240607);
    std::uniform_real_distribution<double> exponent(-4.0, 9.5);
    std::uniform_int_distribution<int> decimals(0, 4);
    for (int i = 0; i < 200000; ++i) {
        const int d = decimals(rng);
        double v = std::pow(10.0, exponent(rng));
        if (i % 2 == 1) {
            // A half-way point n + 0.5 at place d, then a few ulps or a
            // fraction of a 15th-digit unit either side of it.
            const double scale = std::pow(10.0, d);
            const double half = (std::floor(v * scale) + 0.5) / scale;
            const int digitsAbove = static_cast<int>(std::floor(std::log10(half)));
            const double unit = std::pow(10.0, digitsAbove - 14);
            std::uniform_real_distribution<double> offset(-0.6, 0.6);
            v = (i % 4 == 1) ? half + offset(rng) * unit : half;
            std::uniform_int_distribution<int> ulps(-3, 3);
            for (int k = ulps(rng); k != 0; k += (k > 0 ? -1 : 1)) {
                v = std::nextafter(v, k > 0 ? 1e300 : 0.0);
            }
        }
        if (i % 3 == 0) {
            v = -v;
        }
        for (bool fixed : {false, true}) {
            ASSERT_EQ(Fmt(v, d, fixed), FmtViaDigits(v, d, fixed))
                << "value " << std::hexfloat << v << std::defaultfloat << " (" << v << ") decimals " << d;
        }
    }
}

}  // namespace
}  // namespace rf
