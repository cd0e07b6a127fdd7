/*
 * Runs the built command-line tool with whole argument lists and checks what a caller of the
 * process sees: exit status, standard output and standard error. Runs with fully known output are
 * compared to the last character, while usage errors and help are matched by a telling part of
 * their text. Evaluation itself is covered closer to the parser; here it matters that results
 * become one JSON line each, that errors go to the other stream, and that the status tells the two
 * apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/tool/ToolProcess.h"
#include "common/TestNames.h"

namespace rf {
namespace {

using rf::testing::BadArgs;
using rf::testing::RunTool;
using rf::testing::ToolRun;
using ::testing::HasSubstr;

// Runs of the built tool whose whole output is known.
struct ExactCase {
    // The words after the program's name, so the first one is the command.
    std::vector<std::string> args;
    int status;
    std::string out;
    // Compared whole like `out`, so an empty string demands that the tool stay silent on that
    // stream.
    std::string err;
};

// Used by GoogleTest to show the parameter of a failing case. The brackets keep word boundaries
// visible: an expression with blanks prints as [calc][1.5K * 2], which differs from three separate
// words.
std::ostream& operator<<(std::ostream& os, const ExactCase& c) {
    for (const auto& a : c.args) os << '[' << a << ']';
    return os;
}

class CalcCommandRun : public ::testing::TestWithParam<ExactCase> {};

TEST_P(CalcCommandRun, PrintsOneJsonLinePerExpression) {
    // Each case starts its own run, so no precision setting or error carries over to the next.
    const ToolRun run = RunTool(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

// The number 1234567 shows the two text forms apart: "short" obeys the precision, one decimal by
// default (1.2M), two (1.23M) or none (1M), while "text" stays at 1.234 M, cut rather than rounded
// to 1.235. The flag works before or after the expression. In the last case expressions 2 and 4
// fail and 1 and 3 still print, yet the status is 2. Expressions and columns count from 1, and an
// error at the end of the text points one past it: "1 <" has three characters, so column 4.
INSTANTIATE_TEST_SUITE_P(
    Results, CalcCommandRun,
    ::testing::Values(ExactCase{{"calc", "1.5K * 2"},
                                0,
                                R"({"coefficient":3,"magnitude":1,"short":"3K","text":"3 K"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "1234567"},
                                0,
                                R"({"coefficient":1.234567,"magnitude":2,"short":"1.2M","text":"1.234 M"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "--precision", "2", "1234567"},
                                0,
                                R"({"coefficient":1.234567,"magnitude":2,"short":"1.23M","text":"1.234 M"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "1234567", "--precision=0"},
                                0,
                                R"({"coefficient":1.234567,"magnitude":2,"short":"1M","text":"1.234 M"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "0.25"},
                                0,
                                R"({"coefficient":250,"magnitude":-1,"short":"0.25","text":"250 Thousandth"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "5aa"},
                                0,
                                R"({"coefficient":5,"magnitude":5,"short":"5aa","text":"5 aa"})"
                                "\n",
                                ""},
                      // A word with one leading '-' is an expression; after "--" so is one with two.
                      ExactCase{{"calc", "-5"},
                                0,
                                R"({"coefficient":-5,"magnitude":0,"short":"-5","text":"-5"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "--", "--5"},
                                0,
                                R"({"coefficient":5,"magnitude":0,"short":"5","text":"5"})"
                                "\n",
                                ""},
                      // A raw pair is printed as stored, unnormalised.
                      ExactCase{{"calc", "1500@0"},
                                0,
                                R"({"coefficient":1500,"magnitude":0,"short":"1500","text":"1500"})"
                                "\n",
                                ""},
                      ExactCase{{"calc", "1.0001@0 == 1.0002@0", "1.0001@0 < 1.0002@0", "2 < 1"},
                                0,
                                "{\"result\":true}\n{\"result\":true}\n{\"result\":false}\n",
                                ""},
                      // Errors: nothing on stdout for the bad expression, the good ones still printed.
                      ExactCase{{"calc", "1 + * 2"},
                                2,
                                "",
                                "calc: expression 1, column 5: expected a number, '(' or a function name\n"},
                      ExactCase{{"calc", "1", "1 <", "2 < 3", "pow(2, 0.5)"},
                                2,
                                R"({"coefficient":1,"magnitude":0,"short":"1","text":"1"})"
                                "\n"
                                R"({"result":true})"
                                "\n",
                                "calc: expression 2, column 4: expected a number, '(' or a function name\n"
                                "calc: expression 4, column 8: expected an integer exponent\n"}),
    [](const auto& p) { return testing::ArgsName(p.param.args); });

// Wrong flags and arguments: exit status 2, a message naming the problem,
// and nothing evaluated.
class CalcCommandUsage : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CalcCommandUsage, RejectsWithStatusTwoAndNoOutput) {
    const ToolRun run = RunTool(GetParam().args);
    EXPECT_EQ(run.status, 2);
    // Cases such as "1" followed by an unknown flag hold a good expression; its result must not
    // appear before the flag is refused.
    EXPECT_EQ(run.out, "");
    // Only a part is matched, so a message may carry further text such as a usage hint.
    EXPECT_THAT(run.err, HasSubstr(GetParam().says));
    EXPECT_EQ(run.err.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CalcCommandUsage,
    ::testing::Values(BadArgs{{"calc", "--precision", "2.5", "1"}, "calc: --precision expects an integer, got '2.5'"},
                      BadArgs{{"calc", "--precision=x", "1"}, "calc: --precision expects an integer, got 'x'"},
                      BadArgs{{"calc", "--precision", "", "1"}, "calc: --precision expects an integer, got ''"},
                      BadArgs{{"calc", "--precision", "99999999999", "1"}, "got '99999999999'"},
                      BadArgs{{"calc", "1", "--precision"}, "calc: --precision needs an integer value"},
                      BadArgs{{"calc", "1", "--frobnicate"}, "calc: unknown flag '--frobnicate'"},
                      BadArgs{{"calc"}, "calc: no expression given"},
                      BadArgs{{"calc", "--precision", "1"}, "calc: no expression given"},
                      BadArgs{{}, "usage: rocket-factory-tool COMMAND"},
                      BadArgs{{"frobnicate"}, "rocket-factory-tool: unknown command 'frobnicate'"},
                      BadArgs{{"help", "frobnicate"}, "rocket-factory-tool: unknown command 'frobnicate'"},
                      // Past the int32 magnitude the game's arithmetic wraps (to
                      // "1Humongouth!" or "1Millionth"): out of range instead.
                      BadArgs{{"calc", "1@2147483647*1000"}, "column 13: result out of range"},
                      BadArgs{{"calc", "pow(1@2147483647,2)"}, "column 1: result out of range"},
                      BadArgs{{"calc", "1@-2147483648/1000"}, "column 14: result out of range"},
                      BadArgs{{"calc", "999@2147483647+999@2147483647"}, "column 15: result out of range"},
                      BadArgs{{"calc", "0.5@-2147483648+0.1@-2147483648"}, "column 16: result out of range"}),
    [](const auto& p) { return testing::ArgsName(p.param.args); });

// JSON has no literal for NaN, so the coefficient becomes a quoted string. The root of a negative
// number counts as a result, not an error, hence status 0 and an empty error stream.
TEST(CalcCommandNaN, PrintsNotANumberAsAJsonString) {
    const ToolRun run = RunTool({"calc", "sqrt(-4)"});
    EXPECT_EQ(run.status, 0);
    // The match stops where the "short" value begins, so the display text for NaN is left open
    // here.
    EXPECT_THAT(run.out, ::testing::StartsWith(R"({"coefficient":"NaN","magnitude":0,"short":")"));
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.err, "");
}

TEST(ToolHelp, ListsTheCommandsAndExplainsCalc) {
    const ToolRun tool = RunTool({"--help"});
    EXPECT_EQ(tool.status, 0);
    // The line break and two blanks tie the match to an entry of the command list, not to a
    // mention of calc inside a sentence.
    EXPECT_THAT(tool.out, HasSubstr("\n  calc "));
    EXPECT_EQ(tool.err, "");

    // Three ways to ask for the same help. The last pairs -h with the unfinished "1 +", which
    // would give status 2 if it were evaluated, so help has to win over the expressions.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"calc", "--help"}, std::vector<std::string>{"help", "calc"},
          std::vector<std::string>{"calc", "1 +", "-h"}}) {
        const ToolRun calc = RunTool(args);
        // The last word is enough to tell the three variants apart in a failure: --help, calc or
        // -h.
        EXPECT_EQ(calc.status, 0) << args.back();
        EXPECT_THAT(calc.out, HasSubstr("usage: rocket-factory-tool calc [--precision P]"));
        // The help has to mention the strings that stand in for coefficients JSON can't write as
        // numbers.
        EXPECT_THAT(calc.out, HasSubstr(R"("NaN", "Infinity" or)"));
        EXPECT_EQ(calc.err, "");
    }
}

}  // namespace
}  // namespace rf
