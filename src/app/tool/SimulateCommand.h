#pragma once

#include "numbers/LargeNumber.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rf {

class HeadlessGame;

// `simulate --seconds N [--data-dir DIR] [--strategy idle|greedy] [--seed S]
// [--report-every T] [--settings FILE]`: plays the real game headless at 60
// frames per second of game time, as fast as the machine allows, and prints
// one JSON report line per interval.
class SimulateCommand {
public:
    enum class Strategy { Idle, Greedy };

    struct Options {
        double seconds = 0.0;
        std::string dataDir;  // empty: a new temporary folder
        Strategy strategy = Strategy::Idle;
        uint32_t seed = 0;
        double reportEvery = 60.0;
        std::string settingsFile;  // empty: the shipped asset
        bool help = false;
    };

    static int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

    // The options, or nullopt after writing what is wrong to `err`.
    static std::optional<Options> Parse(std::span<const std::string_view> args, std::ostream& err);

    // One report line (without its line feed) at `time` game seconds.
    // `cashEarned`: the cash paid in since the last report (purchases not
    // taken off).
    static std::string ReportLine(HeadlessGame& game, double time, const LargeNumber& cashEarned);
};

}  // namespace rf
