/*
 * Proves that adding or subtracting an amount many times in one call gives exactly the result of
 * the separate calls. Stepped makes those calls in a loop and serves as the reference, and
 * ExpectSameBits compares its result with that of RepeatedArithmetic. Hand-picked cases aim at
 * rounding and changes of magnitude, and a seeded random test covers ordinary amounts. Multiplying
 * the amount by the count would not do, because each separate call rounds its own result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numbers/RepeatedArithmetic.h"

namespace rf {
namespace {

LargeNumber R(double c, int m) {
    return LargeNumber::Raw(c, m);
}

// The calls one after another, as a carrier's cycles make them.
LargeNumber Stepped(LargeNumber value, const LargeNumber& amount, int64_t times, bool subtract) {
    // Each pass feeds the rounded result into the next, so errors build up as they would in play.
    // With zero times the value comes back untouched.
    for (int64_t i = 0; i < times; ++i) {
        value = subtract ? LargeNumber::SubNonAlloc({}, value, amount) : LargeNumber::AddNonAlloc({}, value, amount);
    }
    return value;
}

// On a mismatch both coefficients are printed in hexadecimal, which shows a difference in the last
// bit that decimal output could hide.
void ExpectSameBits(const LargeNumber& got, const LargeNumber& want) {
    EXPECT_EQ(got.magnitude, want.magnitude);
    // Bit for bit, not by the three-decimal equality.
    EXPECT_EQ(got.coefficient, want.coefficient) << std::hexfloat << got.coefficient << " vs " << want.coefficient;
}

struct RepeatCase {
    // Used as the gtest name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    LargeNumber value;
    LargeNumber amount;
    int64_t times;
    bool subtract;
};

class RepeatedArithmeticTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedArithmeticTest, GivesTheBitsOfTheCallsOneByOne) {
    const RepeatCase& c = GetParam();
    const LargeNumber want = Stepped(c.value, c.amount, c.times, c.subtract);
    const LargeNumber got = c.subtract ? RepeatedArithmetic::Sub(c.value, c.amount, c.times)
                                       : RepeatedArithmetic::Add(c.value, c.amount, c.times);
    ExpectSameBits(got, want);
}

// The gap between neighbouring doubles from 1 up to 2. The tie cases use it to place a sum exactly
// halfway between two of them.
const double kUlpOfOne = std::ldexp(1.0, -52);

// The first case passes 1000 on its fourth step, after which 150 counts as 0.15 of a thousand and
// rounds on each addition. The second falls from 9550 to 400, crossing the same border downwards.
// In LostBelowTheLastBit one unit is 1e-15 of the coefficient 500, far less than half the gap
// between doubles there. In TieFromAnOddLastBit, 1 + 1 ulp plus 1.5 ulp lands on 2.5 and rounds to
// the even 2, a step of one; the next sum, 3.5, rounds to 4, a step of two.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatedArithmeticTest,
                         ::testing::Values(
                             // A round stock carried by a delivery man: 0.15 K is not a binary fraction.
                             RepeatCase{"RoundLoadsIntoACapacitor", R(450.0, 0), R(150.0, 0), 64, false},
                             RepeatCase{"RoundLoadsOutOfAStock", R(9.55, 1), R(150.0, 0), 61, true},
                             RepeatCase{"FromZero", LargeNumber{}, R(150.0, 0), 1000, false},
                             RepeatCase{"NoTimes", R(12.5, 2), R(3.0, 0), 0, false},
                             // Through several magnitudes, up and down.
                             RepeatCase{"UpThroughMagnitudes", R(1.0, 0), R(317.25, 0), 300000, false},
                             RepeatCase{"DownThroughMagnitudes", R(95.2, 2), R(317.25, 0), 300000, true},
                             RepeatCase{"AmountOfAHigherMagnitude", R(5.0, 0), R(2.5, 1), 5000, false},
                             RepeatCase{"SmallAmountOfALowerMagnitude", R(7.25, 3), R(1.3, 0), 200000, false},
                             // Lost below the coefficient's last bit, and too far apart to mix.
                             RepeatCase{"LostBelowTheLastBit", R(500.0, 5), R(1.0, 0), 100000, false},
                             RepeatCase{"TooFarApart", R(500.0, 17), R(999.0, 0), 100000, true},
                             // Halfway between two doubles: rounding to even alternates the first step.
                             RepeatCase{"TieFromAnOddLastBit", R(1.0 + kUlpOfOne, 0), R(1.5 * kUlpOfOne, 0), 200000,
                                        false},
                             RepeatCase{"TieFromAnEvenLastBit", R(1.0, 0), R(2.5 * kUlpOfOne, 0), 200000, false},
                             RepeatCase{"TieDownward", R(2.0 - kUlpOfOne, 0), R(1.5 * kUlpOfOne, 0), 200000, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Amounts as the game meets them: any coefficient, a few magnitudes apart.
TEST(RepeatedArithmeticRandomTest, AgreesWithTheCallsForRandomAmounts) {
    // The fixed seed makes the draws repeat from run to run, so a failing case can be reached
    // again.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> coefficient(1.0, 1000.0);
    std::uniform_int_distribution<int> apart(0, 3);
    std::uniform_int_distribution<int64_t> times(1, 50000);
    for (int i = 0; i < 60; ++i) {
        const LargeNumber amount = R(coefficient(random), apart(random));
        const int64_t n = times(random);
        // Odd rounds subtract and even rounds add, 30 of each. The stock for subtraction is at
        // least twice what is taken away, so it never reaches zero.
        const bool subtract = i % 2 == 1;
        // A stock that holds every subtracted amount.
        const LargeNumber value =
            subtract ? LargeNumber::MulDoubleNonAlloc({}, amount, static_cast<double>(n) * (1.0 + coefficient(random)))
                     : R(coefficient(random), amount.magnitude + apart(random));
        // Adds the drawn inputs to any failure message from this round, since ExpectSameBits alone
        // would not tell which case it was.
        SCOPED_TRACE(::testing::Message()
                     << "case " << i << ": " << value.coefficient << "@" << value.magnitude
                     << (subtract ? " - " : " + ") << n << " x " << amount.coefficient << "@" << amount.magnitude);
        const LargeNumber got =
            subtract ? RepeatedArithmetic::Sub(value, amount, n) : RepeatedArithmetic::Add(value, amount, n);
        ExpectSameBits(got, Stepped(value, amount, n, subtract));
    }
}

}  // namespace
}  // namespace rf
