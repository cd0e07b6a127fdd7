#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

// The achievements the player has earned, by id, with when: kept beside the
// save in its own file ("achievements.json") so the save document stays as
// it is. An id the settings no longer list is kept as it is.
struct AchievementRecord {
    struct Earned {
        std::string id;
        // Unix seconds it was earned.
        int64_t at = 0;
        bool operator==(const Earned&) const = default;
    };

    std::vector<Earned> earned;
    // Quests finished over the whole game (the game keeps only the current).
    int32_t questsCompleted = 0;

    static constexpr std::string_view kFileName = "achievements.json";
    // Far more than the game has, and ids no longer than the settings allow.
    static constexpr std::size_t kMaxEntries = 1000;
    static constexpr std::size_t kMaxIdLength = 40;

    bool Has(std::string_view id) const;

    std::string ToJson() const;
    // Throws std::runtime_error naming the field for a damaged text.
    static AchievementRecord FromJson(std::string_view text);
    bool operator==(const AchievementRecord&) const = default;
};

}  // namespace rf
