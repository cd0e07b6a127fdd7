/*
 * Checks the expression parser directly, without starting the tool: text goes into
 * CalcParser::Evaluate and comes back as a number, a truth value or an error with a column and a
 * message. Most tests are tables, one per concern, so a new case is usually one more row. Numbers
 * are pairs of a coefficient and a power of 1000, and the tables separate what the parser decides
 * (grouping, literals, error positions) from what LargeNumber decides (rounding, equality,
 * ordering). Each test checks the kind of result before it reads the fields that belong to that
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "app/tool/CalcParser.h"
#include "common/TestNames.h"

namespace rf {
namespace {

struct ValueCase {
    const char* expression;
    double coefficient;
    int magnitude;
};

// The quotes make blanks at either end visible in a failure, as in the case that starts with a
// blank and a tab.
std::ostream& operator<<(std::ostream& os, const ValueCase& c) {
    return os << '"' << c.expression << '"';
}

// A case is named by its expression, signs spelled out.
constexpr auto kByExpression = [](const auto& p) { return testing::SpelledName(p.param.expression); };

// Compares within a few units in the last place, since scaling and arithmetic may round the
// coefficient; the magnitude must match exactly. The ASSERT leaves only this helper, so it belongs
// last in a test or needs a check by the caller.
void ExpectNumber(const char* expression, double coefficient, int magnitude) {
    const CalcResult r = CalcParser::Evaluate(expression);
    ASSERT_EQ(r.kind, CalcResult::Kind::Number) << expression << ": column " << r.column << ": " << r.message;
    EXPECT_DOUBLE_EQ(r.number.coefficient, coefficient) << expression;
    EXPECT_EQ(r.number.magnitude, magnitude) << expression;
}

// Precedence, associativity, unary minus and parentheses. Each case is chosen
// so that the wrong grouping gives a different number.
class CalcGrouping : public ::testing::TestWithParam<ValueCase> {};

// A wrong grouping still yields a number, so these cases fail on the value, not on the kind.
TEST_P(CalcGrouping, EvaluatesWithUsualPrecedence) {
    ExpectNumber(GetParam().expression, GetParam().coefficient, GetParam().magnitude);
}

// Grouped from the right, 10 - 4 - 3 would be 9 instead of 3, 64 / 8 / 2 would be 16 instead of 4,
// and 8/2*2 would be 2 instead of 8. "2 - -3" and "--4" show that a minus sign may follow an
// operator or another minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcGrouping,
    ::testing::Values(ValueCase{"1 + 2 * 3", 7, 0}, ValueCase{"2 * 3 + 1", 7, 0}, ValueCase{"(1 + 2) * 3", 9, 0},
                      ValueCase{"10 - 4 - 3", 3, 0}, ValueCase{"64 / 8 / 2", 4, 0}, ValueCase{"10 - 2 * 3 - 1", 3, 0},
                      ValueCase{"100 / 10 * 5", 50, 0}, ValueCase{"1 - (2 - 3)", 2, 0}, ValueCase{"-2 * 3", -6, 0},
                      ValueCase{"-(2 + 3)", -5, 0}, ValueCase{"2 - -3", 5, 0}, ValueCase{"--4", 4, 0},
                      ValueCase{"2 * -3", -6, 0}, ValueCase{"-3 - 2", -5, 0}, ValueCase{"((((7))))", 7, 0},
                      ValueCase{" \t1+2\t ", 3, 0}, ValueCase{"8/2*2", 8, 0}),
    kByExpression);

// Literals: plain, scientific and named numbers are normalised.
class CalcLiteral : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CalcLiteral, ReadsTheNumber) {
    ExpectNumber(GetParam().expression, GetParam().coefficient, GetParam().magnitude);
}

// Names count on from T = 4: aa is 5, and each step of the first letter adds 26, so ea is 5 + 4 *
// 26 = 109. The letter e is read two ways: "2e3K" has an exponent and then a name, 2000 * 1000 = 2
// at magnitude 2, while "2ea" has a name alone. "0.5K" comes out as 500 at magnitude 0, because
// normalising moves down as well as up.
INSTANTIATE_TEST_SUITE_P(Cases, CalcLiteral,
                         ::testing::Values(ValueCase{"1500", 1.5, 1}, ValueCase{"0.002", 2, -1}, ValueCase{"0", 0, 0},
                                           ValueCase{"532", 532, 0}, ValueCase{"2.5e15", 2.5, 5},
                                           ValueCase{"1E3", 1, 1}, ValueCase{"1e-3", 1, -1}, ValueCase{"4e+6", 4, 2},
                                           ValueCase{".5", 500, -1}, ValueCase{"7.", 7, 0}, ValueCase{"1.5K", 1.5, 1},
                                           ValueCase{"3M", 3, 2}, ValueCase{"2B", 2, 3}, ValueCase{"7T", 7, 4},
                                           ValueCase{"5aa", 5, 5}, ValueCase{"1az", 1, 30}, ValueCase{"1ba", 1, 31},
                                           ValueCase{"2ea", 2, 109}, ValueCase{"1.2zz", 1.2, 680},
                                           ValueCase{"1500K", 1.5, 2}, ValueCase{"0.5K", 500, 0},
                                           ValueCase{"2e3K", 2, 2}, ValueCase{"-1.5K", -1.5, 1}),
                         [](const auto& p) { return "Literal" + testing::SpelledName(p.param.expression); });

// Raw pairs are kept exactly as written, even when not normalised.
class CalcRawPair : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CalcRawPair, KeepsThePairAsStored) {
    const CalcResult r = CalcParser::Evaluate(GetParam().expression);
    ASSERT_EQ(r.kind, CalcResult::Kind::Number) << r.message;
    // Exact equality, unlike the shared helper: nothing is computed on a raw pair, so there is no
    // rounding to allow for.
    EXPECT_EQ(r.number.coefficient, GetParam().coefficient);
    EXPECT_EQ(r.number.magnitude, GetParam().magnitude);
}

// Zero keeps its magnitude of 7, and parentheses around a pair don't normalise it. The minus in
// "-2.5@1" changes the sign and leaves the pair otherwise alone. The lowest int is written as
// -2147483647 - 1 because 2147483648 by itself doesn't fit an int, so negating it would give a
// wider type.
INSTANTIATE_TEST_SUITE_P(Cases, CalcRawPair,
                         ::testing::Values(ValueCase{"1.0001@1", 1.0001, 1}, ValueCase{"-2.5@1", -2.5, 1},
                                           ValueCase{"1500@0", 1500, 0}, ValueCase{"0.5@3", 0.5, 3},
                                           ValueCase{"250@-1", 250, -1}, ValueCase{"3@+2", 3, 2},
                                           ValueCase{"0@7", 0, 7}, ValueCase{"(1500@0)", 1500, 0},
                                           ValueCase{"1@2147483647", 1, 2147483647},
                                           ValueCase{"1@-2147483648", 1, -2147483647 - 1}),
                         kByExpression);

// The "@0" form exposes the coefficient as it was read, before any normalising could blur an error
// in the last bit.
TEST(CalcLiteralText, IsReadAsTheNearestDouble) {
    // 0.1 must be the double nearest to one tenth, then normalised like LargeNumber(0.1).
    const CalcResult tenth = CalcParser::Evaluate("0.1@0");
    ASSERT_EQ(tenth.kind, CalcResult::Kind::Number);
    EXPECT_EQ(tenth.number.coefficient, 0.1);
    // This integer lies halfway between two doubles, 2^53 and 2^53 + 2, so it shows which way a
    // tie goes.
    const CalcResult big = CalcParser::Evaluate("9007199254740993@0");  // 2^53 + 1 rounds to even
    ASSERT_EQ(big.kind, CalcResult::Kind::Number);
    EXPECT_EQ(big.number.coefficient, 9007199254740992.0);
    const CalcResult plain = CalcParser::Evaluate("0.1");
    ASSERT_EQ(plain.kind, CalcResult::Kind::Number);
    // Compared with LargeNumber's own result rather than with 100, since scaling 0.1 by 1000 may
    // round and the parser has to round the same way.
    EXPECT_EQ(plain.number.coefficient, LargeNumber(0.1).coefficient);
    EXPECT_EQ(plain.number.magnitude, -1);
}

// The arithmetic is LargeNumber's, operators and functions alike.
class CalcArithmetic : public ::testing::TestWithParam<ValueCase> {};

// Goes through the tolerant comparison, as these coefficients are results of floating-point work.
TEST_P(CalcArithmetic, FollowsLargeNumber) {
    ExpectNumber(GetParam().expression, GetParam().coefficient, GetParam().magnitude);
}

// 999.9 + 0.2 passes 1000 and becomes 1.0001 at magnitude 1. When magnitudes lie far apart the
// small operand vanishes: 1@16 + 1 stays 1@16. A raw 1500@0 is normalised as soon as it takes part
// in an operation, even * 1 or + 0. Powers with an exponent of zero or less all give 1 here, so
// pow(5, -3) is not a fraction. sqrt(4@-1) is the root of 0.004, about 0.0632, hence 63.2 at
// magnitude -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcArithmetic,
    ::testing::Values(ValueCase{"999.9 + 0.2", 1.0001, 1}, ValueCase{"5M - 5M", 0, 0}, ValueCase{"1@16 + 1", 1, 16},
                      ValueCase{"1 - 1@20", -1, 20}, ValueCase{"1 / 2K", 500, -2}, ValueCase{"1500@0 * 1", 1.5, 1},
                      ValueCase{"1500@0 + 0", 1.5, 1}, ValueCase{"3K * 2M", 6, 3}, ValueCase{"pow(2, 10)", 1.024, 1},
                      ValueCase{"pow(5, 0)", 1, 0}, ValueCase{"pow(5, -3)", 1, 0}, ValueCase{"pow(5,- 1)", 1, 0},
                      ValueCase{"pow(1.5K, 2)", 2.25, 2}, ValueCase{"pow(2, 3) * 2", 16, 0},
                      ValueCase{"-pow(2, 2)", -4, 0}, ValueCase{"pow(-2, 3)", -8, 0},
                      ValueCase{"pow(2, -2147483648)", 1, 0}, ValueCase{"sqrt(4M)", 2, 1},
                      ValueCase{"sqrt(40000)", 200, 0}, ValueCase{"sqrt(4@-1)", 63.245553203367586, -1},
                      ValueCase{"sqrt(9) + 1", 4, 0}, ValueCase{"sqrt (16)", 4, 0},
                      ValueCase{"sqrt(pow(3, 2) + 16)", 5, 0}),
    kByExpression);

// The root of a negative number is a number result, not a parse error, and adding 1 to it keeps it
// NaN.
TEST(CalcArithmeticNaN, NegativeRootsStayNotANumber) {
    for (const char* expression : {"sqrt(-4)", "sqrt(-4) + 1"}) {
        const CalcResult r = CalcParser::Evaluate(expression);
        ASSERT_EQ(r.kind, CalcResult::Kind::Number) << expression;
        // NaN compares unequal even to itself, so an equality check could never pass here.
        EXPECT_TRUE(std::isnan(r.number.coefficient)) << expression;
    }
}

// `truth` is the expected outcome of the comparison, not whether the expression parses; every row
// has to parse.
struct ComparisonCase {
    const char* expression;
    bool truth;
};

std::ostream& operator<<(std::ostream& os, const ComparisonCase& c) {
    return os << '"' << c.expression << '"';
}

class CalcComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(CalcComparison, UsesLargeNumberEqualityAndOrdering) {
    const CalcResult r = CalcParser::Evaluate(GetParam().expression);
    // One comparison operator makes the whole result a truth value, so a Number here would mean
    // the operator was lost.
    ASSERT_EQ(r.kind, CalcResult::Kind::Comparison) << "column " << r.column << ": " << r.message;
    EXPECT_EQ(r.truth, GetParam().truth);
}

// 1.0001 and 1.0002 agree to three decimals and differ within six, so they are equal and ordered
// at once, and >= is false although == is true. 1.0000001 and 1.0000002 differ only in the seventh
// decimal, so neither is less and both <= and >= hold. The last rows need the arithmetic done
// first: 1 + 1 < 3 - 2 compares 2 with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcComparison,
    ::testing::Values(
        // Equality keeps three decimals, ordering six: both hold at once.
        ComparisonCase{"1.0001@0 == 1.0002@0", true}, ComparisonCase{"1.0001@0 < 1.0002@0", true},
        ComparisonCase{"1.0001@0 != 1.0002@0", false}, ComparisonCase{"1.0001@0 >= 1.0002@0", false},
        ComparisonCase{"1.0000001 < 1.0000002", false}, ComparisonCase{"1.0000001 <= 1.0000002", true},
        ComparisonCase{"1.0000001 >= 1.0000002", true}, ComparisonCase{"1.0000001 > 1.0000002", false},
        // An unnormalised pair is not == its normalised value: magnitudes differ.
        ComparisonCase{"1@1 == 1000@0", false}, ComparisonCase{"1.5K == 1500", true}, ComparisonCase{"0.5 > 0", true},
        ComparisonCase{"-5000 < -5", true}, ComparisonCase{"-5 < 0", true}, ComparisonCase{"1K > 999", true},
        ComparisonCase{"1K <= 999", false},
        // The comparison binds loosest.
        ComparisonCase{"2 + 2 == 4", true}, ComparisonCase{"1 + 1 < 3 - 2", false}, ComparisonCase{"-1 < -(2)", false},
        ComparisonCase{"2*3>=6", true}),
    kByExpression);

// Columns count from 1, and an error at the end of the text lies one past the last character.
struct ErrorCase {
    const char* expression;
    int column;
    const char* message;  // the whole message
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
    return os << '"' << c.expression << '"';
}

class CalcError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CalcError, NamesColumnAndWhatWasExpected) {
    const CalcResult r = CalcParser::Evaluate(GetParam().expression);
    ASSERT_EQ(r.kind, CalcResult::Kind::Error);
    EXPECT_EQ(r.column, GetParam().column);
    // Messages are compared whole because users read them as they stand; rewording one in the
    // parser means changing its rows here.
    EXPECT_EQ(r.message, GetParam().message);
}

// Expected wherever an operand should start, whether the text is empty, ends early or holds a
// wrong character.
constexpr const char* kOperand = "expected a number, '(' or a function name";
// Expected after a complete operand outside parentheses while a comparison is still allowed.
// Inside parentheses, or once a comparison has been read, other wordings apply.
constexpr const char* kAfterTop = "expected an operator, a comparison or end of expression";

// The column depends on the kind of error. A missing piece is reported where it should start: "1
// +" gives 4. A literal out of range is reported at its first character, so 1e-400 in "1 + 1e-400"
// gives 5, while an unknown magnitude name is reported at the name. Division by zero points at the
// operator, not at the divisor: 3 for "5 / (2 - 2)". The exponent of pow is a single integer
// literal, so "pow(2, 1 + 1)" stops at the '+' in column 10, where ')' should be.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcError,
    ::testing::Values(
        ErrorCase{"", 1, kOperand}, ErrorCase{"   ", 4, kOperand}, ErrorCase{"1 +", 4, kOperand},
        ErrorCase{"1 + * 2", 5, kOperand}, ErrorCase{"--", 3, kOperand}, ErrorCase{".", 1, kOperand},
        ErrorCase{"+1", 1, kOperand}, ErrorCase{"()", 2, kOperand}, ErrorCase{"1 <", 4, kOperand},
        ErrorCase{"1 2", 3, kAfterTop}, ErrorCase{"1 + 2)", 6, kAfterTop}, ErrorCase{"1 = 1", 3, kAfterTop},
        ErrorCase{"1.5.3", 4, kAfterTop}, ErrorCase{"1@1.5", 4, kAfterTop}, ErrorCase{"2 ^ 3", 3, kAfterTop},
        ErrorCase{"(1 + 2", 7, "expected an operator or ')'"},
        ErrorCase{"(1 < 2)", 4, "expected an operator or ')' (a comparison is allowed only at the top level)"},
        ErrorCase{"1 < 2 < 3", 7, "expected an operator or end of expression (only one comparison is allowed)"},
        ErrorCase{"1 < 2 )", 7, "expected an operator or end of expression"},
        ErrorCase{"1.5k", 4, "unknown magnitude name 'k': expected K, M, B, T or two lowercase letters aa to zz"},
        ErrorCase{"2AA", 2, "unknown magnitude name 'AA': expected K, M, B, T or two lowercase letters aa to zz"},
        ErrorCase{"3 + 1abc", 6, "unknown magnitude name 'abc': expected K, M, B, T or two lowercase letters aa to zz"},
        ErrorCase{"2e", 2, "unknown magnitude name 'e': expected K, M, B, T or two lowercase letters aa to zz"},
        ErrorCase{"2e+", 4, "expected the digits of the exponent"},
        ErrorCase{"1e400", 1, "number out of the range of a double"},
        ErrorCase{"1 + 1e-400", 5, "number out of the range of a double"},
        ErrorCase{"1@", 3, "expected the digits of a magnitude after '@'"},
        ErrorCase{"1@-", 4, "expected the digits of a magnitude after '@'"},
        ErrorCase{"1@2147483648", 3, "magnitude out of the range of a 32-bit integer"},
        ErrorCase{"K", 1, "unknown function 'K': expected sqrt or pow"},
        ErrorCase{"1 + foo(1)", 5, "unknown function 'foo': expected sqrt or pow"},
        ErrorCase{"SQRT(4)", 1, "unknown function 'SQRT': expected sqrt or pow"},
        ErrorCase{"sqrt 4", 6, "expected '(' after sqrt"}, ErrorCase{"pow", 4, "expected '(' after pow"},
        ErrorCase{"sqrt(4", 7, "expected an operator or ')'"},
        ErrorCase{"sqrt(4, 2)", 7, "expected an operator or ')'"},
        ErrorCase{"pow(2)", 6, "expected an operator or ','"},
        ErrorCase{"pow(2, 2.5)", 8, "expected an integer exponent"},
        ErrorCase{"pow(2, 1K)", 8, "expected an integer exponent"},
        ErrorCase{"pow(2, x)", 8, "expected an integer exponent"},
        ErrorCase{"pow(2, -)", 9, "expected an integer exponent"},
        ErrorCase{"pow(2, )", 8, "expected an integer exponent"}, ErrorCase{"pow(2, 1 + 1)", 10, "expected ')'"},
        ErrorCase{"pow(2, 3", 9, "expected ')'"},
        ErrorCase{"pow(2, 2147483648)", 8, "exponent out of the range of a 32-bit integer"},
        ErrorCase{"pow(2, -2147483649)", 8, "exponent out of the range of a 32-bit integer"},
        // Past a double the game's arithmetic gives 0; division by zero has no result.
        ErrorCase{"pow(10, 2147483647)", 1, "result out of range: its magnitude would pass the limit of +-2147483647"},
        ErrorCase{"1/0", 2, "division by zero"}, ErrorCase{"5 / (2 - 2)", 3, "division by zero"},
        ErrorCase{"0 / 0", 3, "division by zero"},
        // The offending character may be wider than a byte; the column counts characters before it.
        ErrorCase{"2 \xC3\x97 3", 3, kAfterTop}),
    kByExpression);

// Parentheses, minus signs and function calls each count towards the depth, so none of them can
// nest without end.
TEST(CalcErrorDepth, RefusesNestingDeeperThanTheLimit) {
    const int limit = CalcParser::kMaxDepth;
    // Exactly kMaxDepth parentheses must still pass; this pins the limit from below, and the
    // longer texts pin it from above.
    const std::string fits = std::string(limit, '(') + "1" + std::string(limit, ')');
    EXPECT_EQ(CalcParser::Evaluate(fits).kind, CalcResult::Kind::Number);

    // Far deeper than the limit, so the parser must give up at the limit instead of recursing
    // through the whole text.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    const CalcResult parens = CalcParser::Evaluate(deep);
    ASSERT_EQ(parens.kind, CalcResult::Kind::Error);
    // The first `limit` parentheses are accepted, so the next one is the offender.
    EXPECT_EQ(parens.column, limit + 1);
    EXPECT_EQ(parens.message, "expression nested too deeply");

    const CalcResult minus = CalcParser::Evaluate(std::string(100000, '-') + "1");
    ASSERT_EQ(minus.kind, CalcResult::Kind::Error);
    EXPECT_EQ(minus.column, limit + 1);

    // The calls are left unclosed on purpose: the depth error must come before the missing
    // parentheses are ever noticed.
    const CalcResult roots = CalcParser::Evaluate([&] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "sqrt(";
        return s + "1";
    }());
    ASSERT_EQ(roots.kind, CalcResult::Kind::Error);
    // Each "sqrt(" is five characters. The accepted calls fill limit * 5 columns and the error
    // names the '(' of the next one, five further on: a limit of 10 would give 55.
    EXPECT_EQ(roots.column, limit * 5 + 5);
}

// A magnitude of 0 stands for "no such name", which is free for that use because the lowest name,
// K, is already 1.
struct NameCase {
    const char* name;
    int magnitude;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) {
    return os << '"' << c.name << '"';
}

class CalcMagnitudeName : public ::testing::TestWithParam<NameCase> {};

// Asks for the name's magnitude without an expression around it, so a fault in the name table
// shows apart from one in reading literals.
TEST_P(CalcMagnitudeName, MatchesTheDisplayNames) {
    EXPECT_EQ(CalcParser::MagnitudeOfName(GetParam().name), GetParam().magnitude);
}

// Two-letter names count like digits in base 26 starting at 5: az is 5 + 25 = 30, ba follows with
// 31, and zz is 5 + 25 * 26 + 25 = 680. Case matters both ways, so k and AA give 0, as do one
// lowercase letter, three letters and the empty text.
INSTANTIATE_TEST_SUITE_P(Cases, CalcMagnitudeName,
                         ::testing::Values(NameCase{"K", 1}, NameCase{"M", 2}, NameCase{"B", 3}, NameCase{"T", 4},
                                           NameCase{"aa", 5}, NameCase{"ab", 6}, NameCase{"az", 30}, NameCase{"ba", 31},
                                           NameCase{"zz", 680}, NameCase{"k", 0}, NameCase{"t", 0}, NameCase{"AA", 0},
                                           NameCase{"Aa", 0}, NameCase{"a", 0}, NameCase{"aaa", 0}, NameCase{"", 0}),
                         [](const auto& p) { return testing::SpelledName(p.param.name); });

}  // namespace
}  // namespace rf
