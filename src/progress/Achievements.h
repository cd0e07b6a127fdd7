#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "numbers/LargeNumber.h"
#include "settings/GameSettings.h"
#include "state/AchievementRecord.h"

namespace rf {

// What the achievements are measured by, one count per kind.
struct AchievementCounts {
    std::array<LargeNumber, kAchievementKindCount> values{};

    LargeNumber& operator[](AchievementKind kind) { return values[static_cast<std::size_t>(kind)]; }
    const LargeNumber& operator[](AchievementKind kind) const { return values[static_cast<std::size_t>(kind)]; }
};

// The achievements of the settings and which of them the player has earned.
// Each is earned once, on the first check where its count has reached its
// target; every earned one adds its reward to the income factor the lines
// are multiplied by.
class Achievements {
public:
    // `table` must outlive this (the settings' list).
    Achievements(const std::vector<AchievementSettings>& table, AchievementRecord record);

    // Earns every achievement whose count has reached its target; each new
    // one is added to the end of the record at `now` (where the views find
    // the new ones). Returns how many were new. Allocates only when one is
    // earned.
    int Check(const AchievementCounts& counts, int64_t now);

    const std::vector<AchievementSettings>& Table() const { return *_table; }
    bool IsEarned(std::size_t index) const { return _earned[index]; }
    int EarnedCount() const { return _earnedCount; }
    // 1 plus the rewards of the achievements earned, as a fraction.
    double IncomeFactor() const { return _incomeFactor; }
    // Toward the target, from 0 to 1 (1 once earned).
    double Progress(std::size_t index, const AchievementCounts& counts) const;
    const AchievementRecord& Record() const { return _record; }
    // A quest was finished; counted in the record.
    void CountQuest() { ++_record.questsCompleted; }

private:
    const std::vector<AchievementSettings>* _table;
    AchievementRecord _record;
    std::vector<bool> _earned;
    int _earnedCount = 0;
    double _incomeFactor = 1.0;
};

}  // namespace rf
