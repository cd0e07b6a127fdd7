/*
 * Finds a carrier's next capacity boost by walking the milestone table to the first solid row
 * above the level, which relies on rows sorted by rising levelMin.
 */
#include "screens/popups/upgrade/CarrierBoost.h"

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
    // No solid row lies ahead, so the defaults give a full bar.
    return {};
}

bool CarrierBoost::IsNextLevelMilestone(const std::vector<PorterMilestone>& milestones, int level) {
    for (const PorterMilestone& row : milestones)
        if (row.isSolid && row.levelMin == level + 1) return true;
    return false;
}

}  // namespace rf
