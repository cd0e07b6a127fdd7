/*
 * Combines the canvas groups from a node up to its root into one state: alphas multiply, so 0.5
 * under 0.5 gives 0.25, and each flag stays true only if every group counted has it set.
 */
#include "engine/scene/CanvasGroup.h"

#include "engine/scene/Node.h"

namespace rf {

GroupState EffectiveGroupState(const Node& node) {
    GroupState state;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(&n->ComponentAt(i));
            if (group == nullptr || !group->Enabled()) {
                continue;
            }
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            // Checked after this group's own values are folded in, so it still counts itself and
            // cuts off only what lies above.
            if (group->IgnoreParentGroups()) {
                return state;
            }
        }
    }
    return state;
}

}  // namespace rf
