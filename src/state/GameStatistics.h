#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

// The player's record of one game, kept beside the save in its own file
// ("statistics.json") so the save document stays as it is.
struct GameStatistics {
    struct RocketStage {
        int stage = 0;
        // Unix seconds when it was finished; 0 when it was finished before
        // the record was kept.
        int64_t finishedAt = 0;
        bool operator==(const RocketStage&) const = default;
    };

    LargeNumber totalEarned;
    LargeNumber earnedAway;
    double secondsPlayed = 0.0;
    LargeNumber bestIncomePerSecond;
    int32_t linesBought = 0;
    int32_t managersHired = 0;
    std::vector<RocketStage> rocketStages;
    int32_t specialUnitsTaken = 0;
    int32_t videosWatched = 0;

    static constexpr std::string_view kFileName = "statistics.json";

    std::string ToJson() const;
    // Throws std::runtime_error naming the field for a damaged text.
    static GameStatistics FromJson(std::string_view text);
};

}  // namespace rf
