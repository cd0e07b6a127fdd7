#pragma once

#include "numbers/LargeNumber.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rf {

class GameSession;

// `simulate --seconds N [--data-dir DIR] [--strategy S] [--away A]
// [--session P] [--seed S] [--report-every T] [--settings FILE]`: plays the
// real game headless at 60 frames per second of game time, as fast as the
// machine allows, and prints one JSON report line per interval.
class SimulateCommand {
public:
    enum class Strategy { Idle, Greedy, Returning, Tutorial, GreedyLaunch };

    struct Options {
        double seconds = 0.0;
        std::string dataDir;  // empty: a new temporary folder
        Strategy strategy = Strategy::Idle;
        // The returning player's time away and playing session, in seconds.
        int64_t awaySeconds = 4 * 3600;
        double sessionSeconds = 300.0;
        uint32_t seed = 0;
        double reportEvery = 60.0;
        // greedy-launch: the share of the investors a boardroom level may cost.
        double boardroomShare = 0.0;
        std::string settingsFile;  // empty: the shipped asset
        bool help = false;
    };

    // What came in over one report interval.
    struct Interval {
        double seconds = 0.0;  // played and away
        LargeNumber earned;    // every rise of the cash
        // The HUD's income per second summed over the interval's seconds.
        LargeNumber shown;
        // The longest stretch of play without a purchase that ended in the
        // interval or runs at its end; negative without a player.
        double longestWithoutPurchase = -1.0;
    };

    static int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

    // The options, or nullopt after writing what is wrong to `err`.
    static std::optional<Options> Parse(std::span<const std::string_view> args, std::ostream& err);

    // One report line (without its line feed) at `time` seconds into the run.
    static std::string ReportLine(GameSession& game, double time, const Interval& interval);
};

}  // namespace rf
