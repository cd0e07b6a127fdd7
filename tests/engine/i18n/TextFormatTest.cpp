/*
 * Checks that Format puts a text and a number into a translated form, in order or by position, and
 * copies a conversion it cannot serve unchanged into the result.
 */
#include "engine/i18n/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "common/TestNames.h"

namespace rf {
namespace {

struct FormatCase {
    const char* name;
    const char* form;
    std::string expected;
};

// Two arguments, a text and a number, through forms as translations write them.
class FormatFill : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFill, FillsOrKeepsTheConversion) {
    EXPECT_EQ(Format(GetParam().form, "Elevator", 12), GetParam().expected);
}

// "%2$d" names the second argument, so a translation may put the number first. In "%s %ld %lld"
// the text and 12 use up both arguments, and "%lld" stays as written. A lone "%d" meets the text
// first and is kept too.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormatFill,
    ::testing::Values(FormatCase{"InOrder", "%s level %d", "Elevator level 12"},
                      FormatCase{"Reordered", "Stufe %2$d: %1$s", "Stufe 12: Elevator"},
                      FormatCase{"LongNumber", "%s %ld %lld", "Elevator 12 %lld"},
                      FormatCase{"Percent", "100%% %s", "100% Elevator"},
                      // A broken translation shows its form, never reads past the arguments.
                      FormatCase{"NumberWhereTextIs", "%d", "%d"}, FormatCase{"TooMany", "%s %d %s", "Elevator 12 %s"},
                      FormatCase{"PositionZero", "%0$s", "%0$s"}, FormatCase{"PositionPastEnd", "%3$s", "%3$s"},
                      FormatCase{"Unknown", "%f %x", "%f %x"}, FormatCase{"Trailing", "ends %", "ends %"},
                      FormatCase{"Utf8", "%sの レベル %d", "Elevatorの レベル 12"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FormatAppend, KeepsWhatTheBufferHeldAndNegativeNumbers) {
    std::string out = "in ";
    // The braces build the argument list in place; the result goes behind the "in " already there.
    AppendFormat(out, "%d %s", {-5, std::string("s")});
    EXPECT_EQ(out, "in -5 s");
}

}  // namespace
}  // namespace rf
