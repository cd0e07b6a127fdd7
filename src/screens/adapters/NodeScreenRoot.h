#pragma once

#include "engine/scene/Node.h"
#include "screens/IScreenRoot.h"
#include "screens/adapters/CanvasGroupAlphaTarget.h"
#include "screens/adapters/NodeScaleTarget.h"

namespace rf {

// A popup root (or an overlay) made of scene nodes: the node's name, its
// canvas group (added when the node has none), its first child as the
// panel the transitions scale (none while it has no children), and its
// place among its siblings. The node must outlive the adapter.
class NodeScreenRoot final : public IScreenRoot {
public:
    explicit NodeScreenRoot(Node& node);
    NodeScreenRoot(const NodeScreenRoot&) = delete;
    NodeScreenRoot& operator=(const NodeScreenRoot&) = delete;

    std::string_view Name() const override { return _node.Name(); }
    IAlphaTarget& CanvasGroup() override { return _group; }
    // The first child as it is now: reordering the children changes it.
    IScaleTarget* Panel() override;
    // The panel's size on the canvas under its transitions' scale.
    void SetPanelBase(float base);
    void SetAsLastSibling() override { _node.SetAsLastSibling(); }

    Node& GetNode() const { return _node; }

private:
    Node& _node;
    CanvasGroupAlphaTarget _group;
    NodeScaleTarget _panel;
};

}  // namespace rf
