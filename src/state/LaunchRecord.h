#pragma once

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
// own file ("launches.json") so the save document stays as it is.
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

    static constexpr std::string_view kFileName = "launches.json";
    // Far beyond what a player launches (each rocket costs three times the
    // last), and low enough that the grown rocket stays in range.
    static constexpr int32_t kMaxLaunches = 20000;

    int32_t Run() const { return launches + 1; }
    // The quickest launch so far; 0 before the first.
    int64_t BestSeconds() const;

    std::string ToJson() const;
    // Throws std::runtime_error naming the field for a damaged text.
    static LaunchRecord FromJson(std::string_view text);
    bool operator==(const LaunchRecord&) const = default;
};

}  // namespace rf
