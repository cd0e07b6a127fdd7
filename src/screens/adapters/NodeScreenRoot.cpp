/*
 * Presents a scene node as a popup root, binding its current first child as the panel.
 */
#include "screens/adapters/NodeScreenRoot.h"

namespace rf {

namespace {
CanvasGroup& GroupOf(Node& node) {
    if (auto* group = node.GetComponent<::rf::CanvasGroup>()) return *group;
    return node.AddComponent<::rf::CanvasGroup>();
}
}  // namespace

NodeScreenRoot::NodeScreenRoot(Node& node) : _node(node), _group(GroupOf(node)) {}

IScaleTarget* NodeScreenRoot::Panel() {
    if (_node.ChildCount() == 0) return nullptr;
    _panel.Bind(&_node.Child(0));
    return &_panel;
}

// With no child bound yet the base is just stored, and counts from the next SetScale on.
void NodeScreenRoot::SetPanelBase(float base) {
    if (_node.ChildCount() > 0) _panel.Bind(&_node.Child(0));
    _panel.SetBase(base);
}

}  // namespace rf
