/*
 * Looks up the first word of the command line in a fixed table and hands the remaining words, with
 * the standard streams, to that command's function, whose return value becomes the exit status.
 * The usage text and the lookup read the same table, so a new row is both listed and runnable.
 * Usage that was asked for goes to standard output with status 0; a missing or unknown command is
 * answered on standard error with status 2.
 */
#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/tool/CalcCommand.h"
#include "app/tool/OfflineCommand.h"
#include "app/tool/SaveCommand.h"
#include "app/tool/SimulateCommand.h"
#include "app/tool/SyncCommand.h"
#include "app/tool/ToolCommand.h"

namespace {

// Adding a command: its own CalcCommand-like pair of files and one line here.
constexpr rf::ToolCommand kCommands[] = {
    {"calc", "evaluate LargeNumber expressions and print them as the game stores and shows them",
     &rf::CalcCommand::Run},
    {"offline", "settle N seconds away for a saved game as the game does on return, as one JSON line",
     &rf::OfflineCommand::Run},
    {"save", "decode, encode or check a save file with the game's pass phrase", &rf::SaveCommand::Run},
    {"simulate", "play the game headless for N seconds and report its economy as JSON lines",
     &rf::SimulateCommand::Run},
    {"sync", "sync a data folder with a WebDAV folder once, as the game does, and print what it holds",
     &rf::SyncCommand::Run},
};

constexpr std::string_view kTool = "rocket-factory-tool";

void PrintUsage(std::ostream& out) {
    out << "usage: " << kTool << " COMMAND [ARGS...]\n"
        << "       " << kTool << " COMMAND --help\n"
        << "\ncommands:\n";
    // Pads names to the longest one so the summaries line up: "simulate" has 8 letters, so "calc"
    // is followed by 8 - 4 + 2 = 6 spaces.
    std::size_t width = 0;
    for (const auto& c : kCommands) width = std::max(width, c.name.size());
    for (const auto& c : kCommands) {
        out << "  " << c.name << std::string(width - c.name.size() + 2, ' ') << c.summary << '\n';
    }
    out << "\nExit status: 0 on success, 2 for a wrong command, flag, argument or expression.\n";
}

// Matches the whole name, case included. The result points into the static table, so it stays
// valid; null means no such command.
const rf::ToolCommand* Find(std::string_view name) {
    for (const auto& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // With argc 0 there is no program name to skip, and starting at argv + 1 would put the start
    // past the end.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return rf::kToolExitUsage;
    }
    const std::string_view name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        // "help save" runs as "save --help"; a bare "help", or "--help" with words after it, gets
        // the general usage below.
        if (args.size() >= 2 && name == "help") {
            if (const rf::ToolCommand* c = Find(args[1])) {
                const std::string_view help[] = {"--help"};
                return c->run(std::span<const std::string_view>(help), std::cout, std::cerr);
            }
            std::cerr << kTool << ": unknown command '" << args[1] << "' (see " << kTool << " --help)\n";
            return rf::kToolExitUsage;
        }
        PrintUsage(std::cout);
        return rf::kToolExitOk;
    }
    const rf::ToolCommand* command = Find(name);
    if (command == nullptr) {
        std::cerr << kTool << ": unknown command '" << name << "' (see " << kTool << " --help)\n";
        return rf::kToolExitUsage;
    }
    const int status = command->run(std::span<const std::string_view>(args).subspan(1), std::cout, std::cerr);
    std::cout.flush();
    return status;
}
