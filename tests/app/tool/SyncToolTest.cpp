/*
 * Runs the built tool's sync command as a child process and checks its exit status and both output
 * streams. Refusals share one parameterised body: a case supplies the arguments that follow "sync"
 * and a text that standard error must contain. The help request is tested separately, since it
 * must succeed and write to standard output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/tool/ToolProcess.h"

namespace rf {
namespace {

using rf::testing::BadArgs;
using rf::testing::RunTool;
using rf::testing::ToolRun;
using ::testing::HasSubstr;

// A wrong command line: refused before any password is read or anything is
// sent, naming what is wrong.
class SyncToolUsage : public ::testing::TestWithParam<BadArgs> {};

TEST_P(SyncToolUsage, IsRefusedWithWhatIsWrong) {
    std::vector<std::string> args{"sync"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(GetParam().says));
    EXPECT_THAT(run.err, HasSubstr("(see rocket-factory-tool sync --help)"));
}

// The three flags the first case expects to be told about, all present here, so that a case built
// on them is refused for its extra flag alone.
const std::vector<std::string> kWhere{"--data-dir", "/nonexistent/rf", "--folder", "https://dav.example/f/",
                                      "--user",     "player"};

// Appends to a copy, so kWhere stays the same for the next case: With({"--play", "-5"}) gives 6 +
// 2 = 8 arguments.
std::vector<std::string> With(std::vector<std::string> extra) {
    std::vector<std::string> args = kWhere;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncToolUsage,
    ::testing::Values(BadArgs{{"--data-dir", "/tmp/x", "--user", "player"}, "--data-dir, --folder and --user"},
                      BadArgs{With({"--take", "both"}), "--take wants here or folder, not 'both'"},
                      BadArgs{With({"--play", "-5"}), "--play wants seconds from 0 to 86400, not '-5'"},
                      BadArgs{With({"--play", "ten"}), "--play wants seconds from 0 to 86400, not 'ten'"},
                      BadArgs{With({"--password", "x"}), "unknown flag '--password'"},
                      BadArgs{With({"--device"}), "--device needs a value"}));

TEST(SyncTool, HelpTellsThePasswordComesOnStandardInput) {
    const ToolRun run = RunTool({"sync", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("< PASSWORD"));
    EXPECT_THAT(run.out, HasSubstr("\"factory\""));
}

}  // namespace
}  // namespace rf
