#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

// What outlives a rocket launch besides the investors (which the save keeps
// in every line's prestige): the launches so far, how long each run took,
// and the current run's start and cash earned. Kept beside the save in its
// own file ("launches.json") so the save document stays as it is, with the
// boardroom's levels bought with the investors.
struct LaunchRecord {
    int32_t launches = 0;
    // Unix seconds the current run began; 0 when it is not known.
    int64_t runStartedAt = 0;
    // Cash paid in over the current run (offline earnings included).
    LargeNumber runEarned;
    // Seconds of play (the game's clock, as the statistics' time played)
    // in the current run; none for a record from before it was kept, whose
    // run is timed on the Unix clock from runStartedAt.
    std::optional<double> runPlayedSeconds;
    // Seconds each run was played until its launch, in order.
    std::vector<int64_t> runSeconds;
    // The last launched run's cash earned and the investors it brought, for
    // the summary the next run opens with.
    LargeNumber lastRunEarned;
    LargeNumber lastRunInvestors;
    // The boardroom's levels bought, by BoardroomUpgrade.
    std::array<int32_t, 6> boardroom{};

    static constexpr std::string_view kFileName = "launches.json";
    // Far beyond what a player launches (each rocket costs three times the
    // last), and low enough that the grown rocket stays in range.
    static constexpr int32_t kMaxLaunches = 20000;
    // The record's own limit; the settings cap each upgrade lower.
    static constexpr int32_t kMaxBoardroomLevel = 50;
    // The boardroom's keys, by BoardroomUpgrade.
    static constexpr std::array<std::string_view, 6> kBoardroomKeys{"managers",       "lift_start",    "start_lines",
                                                                    "video_boosters", "special_units", "time_away"};

    int32_t Run() const { return launches + 1; }
    // The boardroom's levels bought, over every upgrade.
    int32_t BoardroomLevels() const;
    // The quickest launch so far; 0 before the first.
    int64_t BestSeconds() const;

    std::string ToJson() const;
    // Throws std::runtime_error naming the field for a damaged text.
    static LaunchRecord FromJson(std::string_view text);
    bool operator==(const LaunchRecord&) const = default;
};

}  // namespace rf
