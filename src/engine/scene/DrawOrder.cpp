/*
 * Collects the nodes of a tree that draw or can be hit and sorts them into drawing order. Visit
 * walks down from the root, carrying the group state and depth along, so neither has to be
 * recomputed by climbing from each node.
 */
#include "engine/scene/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace rf {

void DrawOrder::Build(Node& root, int select) {
    _entries.clear();
    _treeIndex = 0;
    if (root.ActiveInHierarchy()) {
        GroupState above;
        if (root.Parent() != nullptr) {
            above = EffectiveGroupState(*root.Parent());
        }
        // Visit adds the node's own z, so it is taken off here: a root at z 2 under a parent at 3
        // starts with 3 and ends at 5.
        Visit(root, above, root.WorldZ() - root.LocalPosition().z, select);
    }
    std::sort(_entries.begin(), _entries.end(), [](const DrawEntry& l, const DrawEntry& r) {
        if (l.layer != r.layer) return l.layer < r.layer;
        if (l.order != r.order) return l.order < r.order;
        if (l.z != r.z) return l.z > r.z;
        // Tree indices are unique, so ties get a fixed order even though std::sort is not stable.
        return l.treeIndex < r.treeIndex;
    });
}

void DrawOrder::Visit(Node& node, GroupState group, float z, int select) {
    if (!node.ActiveSelf() || node.IsDestroyPending()) {
        return;
    }
    z += node.LocalPosition().z;
    bool drawable = false;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& c = node.ComponentAt(i);
        if (auto* g = dynamic_cast<CanvasGroup*>(&c); g != nullptr && g->Enabled()) {
            if (g->IgnoreParentGroups()) {
                // Dropped before this group's own values are applied, so those still count. The
                // state is a by-value copy, so siblings are not affected.
                group = {};
            }
            group.alpha *= g->Alpha();
            group.interactable = group.interactable && g->Interactable();
            group.blocksRaycasts = group.blocksRaycasts && g->BlocksRaycasts();
        }
        drawable = drawable || (c.Enabled() && c.IsDrawable());
    }
    // Numbered before the children are visited, which puts parents ahead of them in a tie.
    const int index = _treeIndex++;
    if (((select & kDrawables) != 0 && drawable) || ((select & kRaycastTargets) != 0 && node.IsRaycastTarget())) {
        _entries.push_back({&node, group, node.SortingLayer(), node.OrderInLayer(), z, index});
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Visit(node.Child(i), group, z, select);
    }
}

}  // namespace rf
