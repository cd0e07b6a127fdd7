/*
 * Finds a level's place between the solid rows of a milestone table, which must be sorted by
 * rising levelMin because the search stops at the first solid row above the level.
 */
#include "control/CarrierBoost.h"

#include <algorithm>

namespace rf {

CarrierBoost CarrierBoost::For(const std::vector<PorterMilestone>& milestones, int level) {
    int lastSolid = 1;
    for (const PorterMilestone& row : milestones) {
        if (!row.isSolid) continue;
        if (row.levelMin <= level) {
            lastSolid = row.levelMin;
            continue;
        }
        CarrierBoost boost;
        boost.hasNext = true;
        boost.nextLevel = row.levelMin;
        // With solid rows at 10 and 25, level 16 gives (16 - 10) / (25 - 10) = 0.4.
        boost.progress = static_cast<float>(level - lastSolid) / static_cast<float>(row.levelMin - lastSolid);
        return boost;
    }
    return {};
}

bool CarrierBoost::ReachedBy(const std::vector<PorterMilestone>& milestones, int level, int levels) {
    return std::any_of(milestones.begin(), milestones.end(), [&](const PorterMilestone& row) {
        return row.isSolid && row.levelMin > level && row.levelMin <= level + levels;
    });
}

}  // namespace rf
