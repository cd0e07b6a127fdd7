#pragma once

#include <vector>

#include "settings/GameSettings.h"

namespace rf {

// Where a carrier stands between its capacity boosts: the next solid row of
// its milestone table above `level`, and the bar's fraction from the last
// solid row passed (or level 1) to it.
struct CarrierBoost {
    bool hasNext = false;
    int nextLevel = 0;
    float progress = 1.0f;

    static CarrierBoost For(const std::vector<PorterMilestone>& milestones, int level);
    // Whether buying the level after `level` reaches a boost.
    static bool IsNextLevelMilestone(const std::vector<PorterMilestone>& milestones, int level);
};

}  // namespace rf
