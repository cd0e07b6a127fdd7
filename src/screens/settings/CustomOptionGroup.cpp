/*
 * Collects the switches below its node and turns the others off when one is selected, remembering
 * the latest selection.
 */
#include "screens/settings/CustomOptionGroup.h"

#include "engine/scene/Node.h"
#include "screens/settings/CustomToggle.h"

namespace rf {

namespace {

// An inactive child is skipped with its whole subtree; a parent comes before its own children.
void CollectActive(const Node& node, std::vector<ICustomToggle*>& out) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        if (!child.ActiveSelf()) continue;
        if (auto* toggle = child.GetComponent<CustomToggle>()) out.push_back(toggle);
        CollectActive(child, out);
    }
}

}  // namespace

void CustomOptionGroup::Start() {
    _toggles.clear();
    CollectActive(GetNode(), _toggles);
    if (_toggles.empty()) return;
    if (ShooldAllwaysActive) {
        bool anyOn = false;
        for (ICustomToggle* t : _toggles) anyOn = anyOn || t->IsEnabled();
        if (!anyOn) _toggles.front()->Toggle(true, true);
    }
    for (ICustomToggle* t : _toggles) {
        if (!t->IsEnabled()) continue;
        // Set before the call so that a selection left from an earlier Start isn't spared in
        // two-switch mode.
        lastActieCustomToggle = t;
        DisableAllToggleExcluding(t);
        break;
    }
}

// With two allowed and A selected last, choosing B keeps A and B; choosing C next keeps B and C.
// The last selection is therefore updated only after the loop.
void CustomOptionGroup::DisableAllToggleExcluding(ICustomToggle* excludeToggle) {
    for (ICustomToggle* t : _toggles) {
        if (t == excludeToggle) continue;
        if (IsTwoTogglesActive && t == lastActieCustomToggle) continue;
        t->Toggle(false, true);
    }
    lastActieCustomToggle = excludeToggle;
}

}  // namespace rf
