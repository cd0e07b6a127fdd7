#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace rf {

// Exit statuses shared by every command of the tool.
inline constexpr int kToolExitOk = 0;
inline constexpr int kToolExitFailure = 1;  // the command ran but what it worked on was bad
inline constexpr int kToolExitUsage = 2;    // wrong flag, argument or expression

// One command of rocket-factory-tool. `args` are the words after the
// command's name; the command writes its results to `out` and its complaints
// to `err`, and returns the exit status. `--help` among the args must print
// the command's usage to `out` and return kToolExitOk.
struct ToolCommand {
    std::string_view name;
    std::string_view summary;  // one line for the tool's --help
    int (*run)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
};

}  // namespace rf
