#pragma once

#include <vector>

#include "settings/GameSettings.h"

namespace rf {

// Where a carrier stands between its capacity boosts (the solid rows of its
// milestone table): the next one above `level`, and the bar's fraction from
// the last one passed (or level 1) to it.
struct CarrierBoost {
    bool hasNext = false;
    int nextLevel = 0;
    float progress = 1.0f;

    static CarrierBoost For(const std::vector<PorterMilestone>& milestones, int level);
    // Whether buying `levels` after `level` reaches a boost.
    static bool ReachedBy(const std::vector<PorterMilestone>& milestones, int level, int levels);
    // Whether buying the level after `level` reaches a boost.
    static bool IsNextLevelMilestone(const std::vector<PorterMilestone>& milestones, int level) {
        return ReachedBy(milestones, level, 1);
    }
};

}  // namespace rf
