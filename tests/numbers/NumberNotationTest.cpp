/*
 * Checks how one amount reads in each of the three notations, and that notation names convert both
 * ways. The notation is a setting shared through Utils and not an argument, so the test sets it
 * before each call to LNToString and the fixture puts the letters back afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "common/TestNames.h"
#include "numbers/LargeNumber.h"
#include "numbers/NumberNotation.h"
#include "numbers/Utils.h"

namespace rf {
namespace {

LargeNumber R(double c, int m) {
    return LargeNumber::Raw(c, m);
}

// One amount and precision with the text expected in each notation. The letters text also names
// the test, so it must differ between cases.
struct NotationCase {
    LargeNumber n;
    int precision;
    const char* letters;
    const char* scientific;
    const char* engineering;
};

class NotationCases : public ::testing::TestWithParam<NotationCase> {
protected:
    // The decimal point of C formatting follows the locale. A failed assertion here keeps the test
    // body from running.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr); }
    // The setting outlives a test, so leaving another notation in place would change the texts
    // that later tests in the same process expect.
    void TearDown() override { Utils::SetNotation(NumberNotation::Letters); }
};

TEST_P(NotationCases, EachNotationWritesTheAmount) {
    const NotationCase& c = GetParam();
    Utils::SetNotation(NumberNotation::Letters);
    EXPECT_EQ(Utils::LNToString(c.n, c.precision), c.letters);
    Utils::SetNotation(NumberNotation::Scientific);
    EXPECT_EQ(Utils::LNToString(c.n, c.precision), c.scientific);
    Utils::SetNotation(NumberNotation::Engineering);
    EXPECT_EQ(Utils::LNToString(c.n, c.precision), c.engineering);
}

// Scientific and engineering keep three significant digits whatever the precision: 45.678e9 at
// precision 2 is "45.68B" in letters but "4.57e10" and "45.7e9" in the others. Engineering holds
// the exponent to multiples of three, so 123.4e12 is "123e12" there and "1.23e14" in scientific.
// Letters show -2500 without a decimal, as "-3K", while the exponent forms keep "-2.5e3".
INSTANTIATE_TEST_SUITE_P(Amounts, NotationCases,
                         ::testing::Values(
                             // Below a thousand every notation reads as the letters do.
                             NotationCase{LargeNumber(0), -1, "0", "0", "0"},
                             NotationCase{LargeNumber(532), -1, "532", "532", "532"},
                             NotationCase{LargeNumber(0.25), -1, "0.25", "0.25", "0.25"},
                             NotationCase{LargeNumber(12.345), 2, "12.35", "12.35", "12.35"},
                             NotationCase{LargeNumber(1000), -1, "1K", "1e3", "1e3"},
                             NotationCase{LargeNumber(1500), -1, "1.5K", "1.5e3", "1.5e3"},
                             NotationCase{LargeNumber(1234567), -1, "1.2M", "1.23e6", "1.23e6"},
                             NotationCase{LargeNumber(1.234e15), -1, "1.2aa", "1.23e15", "1.23e15"},
                             NotationCase{LargeNumber(123.4e12), -1, "123.4T", "1.23e14", "123e12"},
                             NotationCase{LargeNumber(45.678e9), 2, "45.68B", "4.57e10", "45.7e9"},
                             // Rounding that reaches the next power moves into the exponent.
                             NotationCase{R(9.999, 5), -1, "10aa", "1e16", "10e15"},
                             NotationCase{R(999.7, 2), -1, "999.7M", "1e9", "1e9"},
                             NotationCase{R(1, 30), -1, "1az", "1e90", "1e90"},
                             NotationCase{R(2.5, 1001), -1, "2.5Humongous!", "2.5e3003", "2.5e3003"},
                             NotationCase{LargeNumber(-2500), -1, "-3K", "-2.5e3", "-2.5e3"}),
                         [](const auto& p) { return "Shown" + testing::SpelledName(p.param.letters); });

TEST(NumberNotation, NamesReadBackAndUnknownNamesAreTheLetters) {
    // The list is written by hand, so a notation added to the enum is covered only once it is
    // added here.
    for (NumberNotation n : {NumberNotation::Letters, NumberNotation::Scientific, NumberNotation::Engineering})
        EXPECT_EQ(NotationFromName(NotationName(n)), n);
    EXPECT_EQ(NotationFromName("roman"), NumberNotation::Letters);
    EXPECT_EQ(NotationFromName(""), NumberNotation::Letters);
}

}  // namespace
}  // namespace rf
