/*
 * Checks arithmetic, ordering, equality, hashing and conversion of LargeNumber, which stands for
 * coefficient × 1000^magnitude. Normalised, the coefficient's size is at least 1 and below 1000,
 * zero sits at magnitude 0, an infinity becomes zero and a NaN stays. Most tests run a table of
 * cases, and the arithmetic ones hold an operator and its NonAlloc twin to the same expected pair.
 * Two further tests run random and edge values through a quick route and a step-by-step one, which
 * must agree exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "common/TestNames.h"
#include "numbers/LargeNumber.h"

namespace rf {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Stores the pair as given, without normalising, so a table can state exact operands and the
// comparison tests can hold pairs such as 0 at 3 or 5000 at 0.
LargeNumber R(double c, int m) {
    return LargeNumber::Raw(c, m);
}

void ExpectPair(const LargeNumber& n, double coefficient, int magnitude) {
    // The tolerance is relative, so an expected 0 allows no error at all. A NaN on either side
    // fails, which is why the NaN tests use std::isnan instead.
    EXPECT_NEAR(n.coefficient, coefficient, std::fabs(coefficient) * 1e-12) << "magnitude " << n.magnitude;
    EXPECT_EQ(n.magnitude, magnitude) << "coefficient " << n.coefficient;
}

// Cases are named by their operands: "1_5e3_Plus_2" adds 1.5K and 2.
std::string Operands(const LargeNumber& a, const char* sign, const LargeNumber& b) {
    // GoogleTest needs the names within a suite to be unique and made of letters, digits and
    // underscores, so two rows with the same operands would clash.
    return testing::AmountName(a) + "_" + sign + "_" + testing::AmountName(b);
}

// --- Normalisation ---------------------------------------------------------

struct NormaliseCase {
    double value;
    double coefficient;
    int magnitude;
};

class LargeNumberNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(LargeNumberNormalise, StoresNormalisedPair) {
    const auto& c = GetParam();
    const LargeNumber n(c.value);
    EXPECT_DOUBLE_EQ(n.coefficient, c.coefficient);
    EXPECT_EQ(n.magnitude, c.magnitude);
}

// 1 is inside the normal range and 1000 is outside: 1 stays at magnitude 0, 1000 becomes 1 at 1,
// and 999.5 is untouched. Smaller values scale up, so -0.5 becomes -500 at -1.
INSTANTIATE_TEST_SUITE_P(Values, LargeNumberNormalise,
                         ::testing::Values(NormaliseCase{1500, 1.5, 1}, NormaliseCase{0.002, 2, -1},
                                           NormaliseCase{-2500, -2.5, 1}, NormaliseCase{0, 0, 0},
                                           NormaliseCase{1000, 1, 1}, NormaliseCase{999.5, 999.5, 0},
                                           NormaliseCase{1, 1, 0}, NormaliseCase{-0.5, -500, -1},
                                           NormaliseCase{1e15, 1, 5}, NormaliseCase{kInf, 0, 0},
                                           NormaliseCase{-kInf, 0, 0}),
                         [](const auto& p) { return "Of" + testing::NumberName(p.param.value); });

struct PairCase {
    // The pair going in; the two fields after it are the normalised pair expected back.
    double c;
    int m;
    double coefficient;
    int magnitude;
};

class LargeNumberNormalisePair : public ::testing::TestWithParam<PairCase> {};

// Every way of building a value from a pair normalises the same way.
TEST_P(LargeNumberNormalisePair, AllConstructionsAgree) {
    const auto& c = GetParam();
    ExpectPair(LargeNumber(c.c, c.m), c.coefficient, c.magnitude);
    ExpectPair(LargeNumber::Fix(c.c, c.m), c.coefficient, c.magnitude);
    // 42 at 42 is unrelated to every row, so anything carried over from the incoming value would
    // show in the result.
    ExpectPair(LargeNumber::FixNonAlloc(R(42, 42), c.c, c.m), c.coefficient, c.magnitude);
    LargeNumber n = R(42, 42);
    // Recalculate overwrites n and returns a reference to it, which the address check confirms.
    const LargeNumber& back = n.Recalculate(c.c, c.m);
    EXPECT_EQ(&back, &n);
    ExpectPair(n, c.coefficient, c.magnitude);
}

// The given magnitude is kept and adjusted: 1500 at 2 needs one division and ends as 1.5 at 3.
// 2e300 needs a hundred, and the rounding they add up stays well inside ExpectPair's tolerance.
INSTANTIATE_TEST_SUITE_P(Pairs, LargeNumberNormalisePair,
                         ::testing::Values(PairCase{1500, 2, 1.5, 3},
                                           PairCase{0, 7, 0, 0},  // zero forgets its magnitude
                                           PairCase{0.5, -3, 500, -4}, PairCase{-1234567, 0, -1.234567, 2},
                                           PairCase{kInf, 4, 0, 0}, PairCase{2e300, 0, 2, 100}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.c) + "At" + testing::NumberName(p.param.m);
                         });

// An infinity would lose its magnitude here and become 0 at 0; a NaN keeps both parts.
TEST(LargeNumberNormalise, NaNStaysWithItsMagnitude) {
    const LargeNumber n(kNaN, 3);
    EXPECT_TRUE(std::isnan(n.coefficient));
    EXPECT_EQ(n.magnitude, 3);
}

// The inline one-step normalisation must land exactly where the loops do.
TEST(LargeNumberNormalise, FastStepsMatchTheLoops) {
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    std::uniform_int_distribution<int> magnitude(-50, 50);
    // One step is enough from 0.001 up to, but not including, 1000000: 0.001 becomes 1, while
    // 1000000 becomes 1000 and needs a second step. The list holds both limits and their
    // neighbours just below, and 5e-324, which needs many steps.
    std::vector<double> values = {
        0.001,  0.0009999999999999998, 1000000.0, 999999.9999999999, 1.0,    0.9999999999999999,
        1000.0, 999.9999999999999,     -0.001,    -1000000.0,        5e-324, -0.0};
    for (int i = 0; i < 100000; ++i) {
        // A random exponent gives small and large sizes equal weight, so both directions of
        // scaling and values needing several steps are well covered.
        const double v = std::pow(10.0, exponent(rng));
        values.push_back(i % 2 ? v : -v);
    }
    for (double v : values) {
        const int m = magnitude(rng);
        const LargeNumber fast = detail::Normalise(v, m);
        const LargeNumber loops = detail::NormaliseSlow(v, m);
        // Equality is exact, with no tolerance, since a last-bit difference would make results
        // depend on the route taken. ASSERT stops at the first mismatch instead of reporting
        // thousands.
        ASSERT_EQ(fast.coefficient, loops.coefficient) << v;
        ASSERT_EQ(fast.magnitude, loops.magnitude) << v;
    }
}

// Abs returns the object it was called on, so a caller that still needs the signed value must copy
// it first.
TEST(LargeNumberNormalise, AbsChangesTheVariableItself) {
    LargeNumber n = R(-3, 2);
    LargeNumber& back = n.Abs();
    EXPECT_EQ(&back, &n);
    EXPECT_EQ(n.coefficient, 3);
    EXPECT_EQ(n.magnitude, 2);
}

// --- Addition and subtraction ----------------------------------------------

struct BinaryCase {
    // Shared by the add, subtract, multiply and divide suites. Order matters for two of them: a is
    // what is subtracted from, or divided.
    LargeNumber a;
    LargeNumber b;
    double coefficient;
    int magnitude;
};

class LargeNumberAdd : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(LargeNumberAdd, OperatorAndNonAllocAgree) {
    const auto& c = GetParam();
    ExpectPair(c.a + c.b, c.coefficient, c.magnitude);
    // The incoming result never matters.
    ExpectPair(LargeNumber::AddNonAlloc(R(77, -9), c.a, c.b), c.coefficient, c.magnitude);
}

// The smaller term is scaled to the larger magnitude: 2 at 0 is 0.002 at 1, so 1.5 + 0.002 gives
// 1.502 at 1. The sum is then normalised, as 999 + 999 = 1998 becomes 1.998 at 1. Mirrored rows
// put the larger term on either side.
INSTANTIATE_TEST_SUITE_P(Sums, LargeNumberAdd,
                         ::testing::Values(BinaryCase{LargeNumber(999.9), LargeNumber(0.2), 1.0001, 1},
                                           BinaryCase{LargeNumber(0.2), LargeNumber(999.9), 1.0001, 1},
                                           BinaryCase{R(1.5, 1), R(2, 0), 1.502, 1},
                                           BinaryCase{R(2, 0), R(1.5, 1), 1.502, 1},
                                           BinaryCase{R(999, 0), R(999, 0), 1.998, 1},
                                           // Terms 1000^16 apart do not mix; 1000^15 apart still scale but vanish.
                                           BinaryCase{R(1, 16), R(1, 0), 1, 16}, BinaryCase{R(1, 0), R(1, 16), 1, 16},
                                           BinaryCase{R(1, 15), R(1, 0), 1, 15}, BinaryCase{R(1, 0), R(1, 15), 1, 15},
                                           BinaryCase{R(5, 2), R(-5, 2), 0, 0}, BinaryCase{R(-5, 2), R(5, 2), 0, 0},
                                           BinaryCase{R(0, 0), R(7, 3), 7, 3},
                                           BinaryCase{R(-2, 1), R(1, 0), -1.999, 1}),
                         [](const auto& p) { return Operands(p.param.a, "Plus", p.param.b); });

class LargeNumberSub : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(LargeNumberSub, OperatorAndNonAllocAgree) {
    const auto& c = GetParam();
    ExpectPair(c.a - c.b, c.coefficient, c.magnitude);
    ExpectPair(LargeNumber::SubNonAlloc(R(77, -9), c.a, c.b), c.coefficient, c.magnitude);
}

// A difference may have to move down a magnitude: 1 at 1 minus 1 at 0 is 0.999 at 1, so 999 at 0.
// When the first operand is too small to count, the second must still come back negated, as in -1
// at 20.
INSTANTIATE_TEST_SUITE_P(
    Differences, LargeNumberSub,
    ::testing::Values(BinaryCase{R(5, 2), R(5, 2), 0, 0},  // exact cancellation is zero at magnitude 0
                      BinaryCase{R(1, 0), R(1, 20), -1, 20}, BinaryCase{R(1, 20), R(1, 0), 1, 20},
                      BinaryCase{R(1, 0), R(1, 16), -1, 16}, BinaryCase{R(1, 1), R(1, 0), 999, 0},
                      BinaryCase{R(2, 3), R(1, 3), 1, 3}, BinaryCase{R(1, 0), R(999, -1), 1.0000000000000009, -1},
                      BinaryCase{R(1, 0), R(2, 1), -1.999, 1}, BinaryCase{R(-3, 0), R(-5, 0), 2, 0}),
    [](const auto& p) { return Operands(p.param.a, "Minus", p.param.b); });

struct AlignCase {
    LargeNumber a;
    LargeNumber b;
    // The sum pair is expected from FindAdditionCM. The diff pair is expected from FindDividingCM,
    // which gives a minus b in spite of its name.
    double sumC;
    int sumM;
    double diffC;
    int diffM;
};

class LargeNumberAlign : public ::testing::TestWithParam<AlignCase> {};

// The public alignment steps hand back the raw pair before normalisation.
TEST_P(LargeNumberAlign, GivesUnnormalisedPair) {
    const auto& c = GetParam();
    // No row expects -1 in any field, so an output the first call failed to write would be
    // noticed.
    double coefficient = -1;
    int32_t magnitude = -1;
    LargeNumber::FindAdditionCM(c.a, c.b, coefficient, magnitude);
    EXPECT_DOUBLE_EQ(coefficient, c.sumC);
    EXPECT_EQ(magnitude, c.sumM);
    LargeNumber::FindDividingCM(c.a, c.b, coefficient, magnitude);
    EXPECT_DOUBLE_EQ(coefficient, c.diffC);
    EXPECT_EQ(magnitude, c.diffM);
}

// The result takes the larger magnitude and stays unscaled: 999 + 999 is 1998 at 0. For 1 at 1 and
// 5 at 0, the 5 becomes 0.005, giving 1.005 and 0.995 at 1. From 16 magnitudes apart the smaller
// operand is left out, whichever side it is on.
INSTANTIATE_TEST_SUITE_P(Steps, LargeNumberAlign,
                         ::testing::Values(AlignCase{R(999, 0), R(999, 0), 1998, 0, 0, 0},
                                           AlignCase{R(1, 1), R(5, 0), 1.005, 1, 0.995, 1},
                                           AlignCase{R(5, 0), R(1, 1), 1.005, 1, -0.995, 1},
                                           AlignCase{R(3, 0), R(2, 15), 2 + 3 / 1e45, 15, 3 / 1e45 - 2, 15},
                                           AlignCase{R(3, 0), R(2, 16), 2, 16, -2, 16},
                                           AlignCase{R(3, 16), R(2, 0), 3, 16, 3, 16},
                                           AlignCase{R(3, -20), R(2, 0), 2, 0, -2, 0}),
                         [](const auto& p) { return Operands(p.param.a, "And", p.param.b); });

// --- Products and quotients ------------------------------------------------

class LargeNumberMul : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(LargeNumberMul, OperatorAndNonAllocAgree) {
    const auto& c = GetParam();
    ExpectPair(c.a * c.b, c.coefficient, c.magnitude);
    // The NonAlloc form takes a list of factors, so the two operands are passed as one braced
    // argument.
    ExpectPair(LargeNumber::MulNonAlloc(R(77, -9), {c.a, c.b}), c.coefficient, c.magnitude);
}

// Coefficients multiply and magnitudes add before normalising: 500 × 4 = 2000 at 0 becomes 2 at 1.
// A zero factor gives 0 at 0, dropping the other's magnitude 9.
INSTANTIATE_TEST_SUITE_P(Products, LargeNumberMul,
                         ::testing::Values(BinaryCase{R(2, 1), R(3, 2), 6, 3}, BinaryCase{R(500, 0), R(4, 0), 2, 1},
                                           BinaryCase{R(-2, 3), R(5, -1), -10, 2}, BinaryCase{R(0, 0), R(5, 9), 0, 0},
                                           BinaryCase{R(999, 0), R(999, 0), 998.001, 1},
                                           BinaryCase{R(2, -3), R(3, -4), 6, -7}),
                         [](const auto& p) { return Operands(p.param.a, "Times", p.param.b); });

class LargeNumberDiv : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(LargeNumberDiv, OperatorAndNonAllocAgree) {
    const auto& c = GetParam();
    ExpectPair(c.a / c.b, c.coefficient, c.magnitude);
    ExpectPair(LargeNumber::DivNonAlloc(R(77, -9), c.a, c.b), c.coefficient, c.magnitude);
}

// Coefficients divide and magnitudes subtract: 1 at 0 over 2 at 1 is 0.5 at -1, which normalises
// to 500 at -2.
INSTANTIATE_TEST_SUITE_P(Quotients, LargeNumberDiv,
                         ::testing::Values(BinaryCase{R(6, 3), R(2, 1), 3, 2}, BinaryCase{R(1, 0), R(4, 0), 250, -1},
                                           BinaryCase{R(1, 0), R(2, 1), 500, -2},
                                           // Division by zero gives an infinite coefficient, which is zero.
                                           BinaryCase{R(5, 2), R(0, 0), 0, 0}, BinaryCase{R(-5, 2), R(0, 0), 0, 0}),
                         [](const auto& p) { return Operands(p.param.a, "Over", p.param.b); });

// 0 / 0 is NaN and not infinity, so it isn't turned into zero as 5 / 0 is. All three forms of
// division have to keep it.
TEST(LargeNumberDiv, ZeroByZeroStaysNaN) {
    const LargeNumber q = R(0, 0) / R(0, 0);
    EXPECT_TRUE(std::isnan(q.coefficient));
    EXPECT_TRUE(std::isnan(LargeNumber::DivNonAlloc({}, R(0, 0), R(0, 0)).coefficient));
    EXPECT_TRUE(std::isnan((R(0, 0) / 0.0).coefficient));
}

TEST(LargeNumberDouble, ScalesAndDivides) {
    ExpectPair(R(5, 1) * 0.5, 2.5, 1);
    ExpectPair(0.5 * R(5, 1), 2.5, 1);
    // 5 × 400 = 2000 at magnitude 1, so the result moves up to 2 at 2.
    ExpectPair(LargeNumber::MulDoubleNonAlloc(R(1, 1), R(5, 1), 400), 2, 2);
    ExpectPair(R(5, 1) / 2.0, 2.5, 1);
    ExpectPair(R(5, 1) / 0.0, 0, 0);
    ExpectPair(1.0 / R(2, 1), 500, -2);  // 1 / 2000 = 0.0005
    // 2 at -1 is 0.002, and 8 / 0.002 = 4000, or 4 at 1.
    ExpectPair(8.0 / R(2, -1), 4, 1);
    ExpectPair(1.0 / R(0, 0), 0, 0);
}

TEST(LargeNumberMul, EmptyAndLongFactorLists) {
    // An empty list gives the empty product, 1, and not the 9 at 9 passed in.
    ExpectPair(LargeNumber::MulNonAlloc(R(9, 9), {}), 1, 0);
    const std::vector<LargeNumber> factors = {R(2, 1), R(3, 1), R(4, 1)};
    ExpectPair(LargeNumber::MulNonAlloc({}, factors), 24, 3);
    // The product is not normalised between factors, so it can overflow.
    const std::vector<LargeNumber> huge(120, R(999, 1));
    // 999^120 is about 9e359, past the double limit of about 1.8e308. The coefficient becomes
    // infinite, so the whole product ends as zero and not as a very large number.
    ExpectPair(LargeNumber::MulNonAlloc({}, huge), 0, 0);
}

struct PowerCase {
    LargeNumber a;
    int n;
    double coefficient;
    int magnitude;
};

class LargeNumberPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(LargeNumberPower, RaisesCoefficientAndScalesMagnitude) {
    const auto& c = GetParam();
    ExpectPair(LargeNumber::PowerNonAlloc(R(3, 3), c.a, c.n), c.coefficient, c.magnitude);
}

// The coefficient is raised and the magnitude multiplied: 10 at 1 cubed is 1000 at 3, then 1 at 4.
// Exponents 0 and -3 both expect 1 at 0, so a negative power does not give a reciprocal.
INSTANTIATE_TEST_SUITE_P(Powers, LargeNumberPower,
                         ::testing::Values(PowerCase{R(2, 0), 10, 1.024, 1}, PowerCase{R(2, 0), 0, 1, 0},
                                           PowerCase{R(2, 5), -3, 1, 0}, PowerCase{R(10, 1), 3, 1, 4},
                                           PowerCase{R(1.5, 2), 1, 1.5, 2}, PowerCase{R(-2, 0), 3, -8, 0},
                                           // 999^110 leaves the double range before any normalising.
                                           PowerCase{R(999, 1), 110, 0, 0}),
                         [](const auto& p) {
                             return testing::AmountName(p.param.a) + "_ToThe_" + testing::NumberName(p.param.n);
                         });

struct SqrtCase {
    LargeNumber a;
    double coefficient;
    int magnitude;
};

class LargeNumberSqrt : public ::testing::TestWithParam<SqrtCase> {};

TEST_P(LargeNumberSqrt, HalvesEvenMagnitudes) {
    const auto& c = GetParam();
    ExpectPair(LargeNumber::SQRT(R(7, 7), c.a), c.coefficient, c.magnitude);
}

// An even magnitude is halved, so 4 at 2 gives 2 at 1. An odd one can't be, so a factor of 1000
// has to go under the root: 40 at 1 is 40000, whose root is 200 at 0. 4 at -3 is 0.004 at -2,
// whose root of about 0.0632 at -1 normalises to 63.2 at -2.
INSTANTIATE_TEST_SUITE_P(Roots, LargeNumberSqrt,
                         ::testing::Values(SqrtCase{R(4, 2), 2, 1}, SqrtCase{R(40, 1), 200, 0},
                                           SqrtCase{R(4, -1), std::sqrt(0.004) * 1000, -1},
                                           SqrtCase{R(4, -3), std::sqrt(0.004) * 1000, -2},  // 4e-9
                                           SqrtCase{R(9, 0), 3, 0}, SqrtCase{R(9, -2), 3, -1}, SqrtCase{R(0, 0), 0, 0}),
                         [](const auto& p) { return "Of" + testing::AmountName(p.param.a); });

// The NaN from a negative root is kept, so a caller can tell it from a true zero.
TEST(LargeNumberSqrt, NegativeIsNaN) {
    EXPECT_TRUE(std::isnan(LargeNumber::SQRT({}, R(-4, 0)).coefficient));
}

// --- Comparison -------------------------------------------------------------

struct CompareCase {
    LargeNumber a;
    LargeNumber b;
    int expected;
};

class LargeNumberCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(LargeNumberCompare, CompareToAndOperatorsAgree) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a.CompareTo(c.b), c.expected);
    // Swapping the operands must flip the sign, so each row also tests the opposite order.
    EXPECT_EQ(c.b.CompareTo(c.a), -c.expected);
    EXPECT_EQ(c.a < c.b, c.expected < 0);
    EXPECT_EQ(c.a <= c.b, c.expected <= 0);
    EXPECT_EQ(c.a > c.b, c.expected > 0);
    EXPECT_EQ(c.a >= c.b, c.expected >= 0);
}

// Sign decides first, then magnitude, then coefficient. Among negatives a larger magnitude means a
// smaller number: -1 at 2 is below -999 at 1. Zero needs care because its magnitude of 0 says
// nothing about size: 0.5 is stored as 500 at -1 and still has to rank above it.
INSTANTIATE_TEST_SUITE_P(Orders, LargeNumberCompare,
                         ::testing::Values(CompareCase{LargeNumber(0.5), R(0, 0), 1},
                                           CompareCase{LargeNumber(-5000), LargeNumber(-5), -1},
                                           CompareCase{LargeNumber(-5), R(0, 0), -1}, CompareCase{R(0, 0), R(0, 0), 0},
                                           CompareCase{R(1, 2), R(999, 1), 1}, CompareCase{R(-1, 2), R(-999, 1), -1},
                                           CompareCase{R(1, -5), R(-900, 5), 1}, CompareCase{R(2, 3), R(1, 3), 1},
                                           CompareCase{R(-2, 3), R(-1, 3), -1},
                                           // Six decimals of the coefficient decide.
                                           CompareCase{R(1.0001, 0), R(1.0002, 0), -1},
                                           CompareCase{R(1.0000001, 0), R(1.0000002, 0), 0},
                                           CompareCase{R(1.000001, 4), R(1.000002, 4), -1}),
                         [](const auto& p) { return Operands(p.param.a, "Against", p.param.b); });

// The operators' positive shortcut and the rule-by-rule steps agree on every
// pair, including zeros, NaN and unnormalised stored values.
TEST(LargeNumberCompare, ShortcutAgreesWithSteps) {
    std::mt19937 rng(5);
    // The INT32_MAX and INT32_MIN magnitudes would overflow if two magnitudes were compared by
    // subtracting them. The infinity can only be present because R skips normalising.
    std::vector<LargeNumber> values = {
        R(0, 0),         R(-0.0, 0),       R(0, 3),          R(kNaN, 0),   R(kNaN, 2),  R(1, 0),
        R(1.0000001, 0), R(999.9, 0),      R(-1, 0),         R(-999.9, 0), R(1, 1),     R(-1, 1),
        R(5000, 0),      R(3e9, 0),        R(-3e9, 0),       R(1e-9, 0),   R(-1e-9, 4), R(2, INT32_MAX),
        R(2, INT32_MIN), R(-2, INT32_MAX), R(-2, INT32_MIN), R(kInf, 0)};
    std::uniform_real_distribution<double> coefficient(-1000, 1000);
    std::uniform_int_distribution<int> magnitude(-3, 3);
    for (int i = 0; i < 300; ++i) {
        values.push_back(R(coefficient(rng), magnitude(rng)));
    }
    // Every ordered pair is tried, including each value against itself, so both operand orders are
    // covered.
    for (const LargeNumber& a : values) {
        for (const LargeNumber& b : values) {
            const int steps = detail::CompareSteps(a, b);
            ASSERT_EQ(a.CompareTo(b), steps)
                << a.coefficient << "@" << a.magnitude << " vs " << b.coefficient << "@" << b.magnitude;
            // The outcome has to be read from the steps even for a NaN. Plain double comparison
            // would make all four operators false there, while here at least one of <= and >= must
            // hold.
            ASSERT_EQ(a < b, steps == -1);
            ASSERT_EQ(a <= b, steps <= 0);
            ASSERT_EQ(a > b, steps == 1);
            ASSERT_EQ(a >= b, steps >= 0);
        }
    }
}

struct EqualCase {
    LargeNumber a;
    LargeNumber b;
    bool equal;
};

class LargeNumberEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(LargeNumberEqual, ThreeDecimalsAndMagnitudeDecide) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    EXPECT_EQ(c.a.Equals(c.b), c.equal);
    EXPECT_EQ(c.b.Equals(c.a), c.equal);
}

// The magnitudes must match exactly, so 1 at 1 differs from 1 at 2. Coefficients need to agree
// only to three decimals: 2.5 and 2.5004 pass as equal, 1.001 and 1.002 do not.
INSTANTIATE_TEST_SUITE_P(Equalities, LargeNumberEqual,
                         ::testing::Values(EqualCase{R(1.0001, 0), R(1.0002, 0), true},
                                           EqualCase{R(1.001, 0), R(1.002, 0), false},
                                           EqualCase{R(1, 1), R(1, 2), false}, EqualCase{R(0, 0), R(0, 0), true},
                                           EqualCase{R(-2.5, 3), R(-2.5004, 3), true},
                                           EqualCase{R(2.5, 3), R(-2.5, 3), false}),
                         [](const auto& p) { return Operands(p.param.a, "And", p.param.b); });

// Equality looks at three decimals and ordering at six, so a pair can be equal and ordered at
// once. Code that uses both must not assume that exactly one of <, == and > holds.
TEST(LargeNumberEqual, CoarserThanOrdering) {
    const LargeNumber a = R(1.0001, 0);
    const LargeNumber b = R(1.0002, 0);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a < b);
}

// --- Hash and conversions -------------------------------------------------

struct HashCase {
    LargeNumber n;
    int32_t hash;
};

class LargeNumberHash : public ::testing::TestWithParam<HashCase> {};

// 8993 + 23 x (low ^ high word of the double) + magnitude, wrapping.
TEST_P(LargeNumberHash, FollowsTheFormula) {
    const auto& c = GetParam();
    EXPECT_EQ(c.n.GetHashCode(), c.hash);
    // The cast goes through uint32_t so that a negative hash isn't sign-extended where size_t has
    // 64 bits: -1097850077 must come out as 3197117219.
    EXPECT_EQ(std::hash<LargeNumber>{}(c.n), static_cast<std::size_t>(static_cast<uint32_t>(c.hash)));
}

// For 1 at 2, the double 1.0 has high word 0x3FF00000 = 1072693248 and low word 0. Times 23,
// wrapped to 32 bits, that is 3197108224; adding 8993 and 2 gives 3197117219, or -1097850077 as a
// signed value.
INSTANTIATE_TEST_SUITE_P(Hashes, LargeNumberHash,
                         ::testing::Values(HashCase{R(0, 0), 8993}, HashCase{R(1, 2), -1097850077},
                                           HashCase{R(-2.5, -7), 1079780122}),
                         [](const auto& p) { return "Of" + testing::AmountName(p.param.n); });

struct ConvertCase {
    LargeNumber n;
    double standard;
    double single;
};

class LargeNumberConvert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(LargeNumberConvert, StandardAndSinglePrecisionRoute) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(c.n.Standard(), c.standard);
    // Compared exactly, because the single-precision rounding error is itself part of the expected
    // result.
    EXPECT_EQ(c.n.TryParseToDouble(), c.single);
}

// The two conversions part where the power of 1000 no longer fits a float exactly. 1000^13 is
// 1e39, above the float limit of about 3.4e38, so TryParseToDouble gives an infinity with the
// coefficient's sign while Standard still gives 1e39.
INSTANTIATE_TEST_SUITE_P(Conversions, LargeNumberConvert,
                         ::testing::Values(ConvertCase{R(1.5, 2), 1.5e6, 1.5e6}, ConvertCase{R(0, 0), 0, 0},
                                           ConvertCase{R(2, 3), 2e9, 2e9}, ConvertCase{R(532.25, 0), 532.25, 532.25},
                                           // Single precision: 10^12 is 999,999,995,904 ...
                                           ConvertCase{R(1, 4), 1e12, 999999995904.0},
                                           ConvertCase{R(2, -1), 0.002, 2.0 * static_cast<double>(0.001f)},
                                           // ... and 10^39 is past the float range.
                                           ConvertCase{R(1, 13), 1e39, kInf}, ConvertCase{R(-1, 13), -1e39, -kInf},
                                           ConvertCase{R(1, 100), 1e300, kInf}),
                         [](const auto& p) { return "Of" + testing::AmountName(p.param.n); });

}  // namespace
}  // namespace rf
