#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rf::testing {

// What one run of the built rocket-factory-tool produced.
struct ToolRun {
    int status = -1;  // exit status; 128 + signal number when it was killed
    std::string out;
    std::string err;
};

// Runs the tool (RF_TOOL_PATH) with these arguments, no shell in between.
// With a `signalWhen` text, `signal` is sent once standard error shows it.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& signalWhen = {}, int signal = 0);

// A command line the tool must refuse (exit status 2), and a part of what
// it says about it.
struct BadArgs {
    std::vector<std::string> args;
    std::string says;
};

inline std::ostream& operator<<(std::ostream& os, const BadArgs& c) {
    for (const auto& a : c.args) os << '[' << a << ']';
    return os;
}

}  // namespace rf::testing
