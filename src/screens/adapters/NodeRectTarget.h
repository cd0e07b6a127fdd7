#pragma once

#include "engine/scene/Node.h"
#include "screens/IRectTarget.h"

namespace rf {

// A scene node's rectangle as the widgets drive it: its size, its local
// position (z is the node's draw depth) and its uniform scale.
class NodeRectTarget final : public IRectTarget {
public:
    explicit NodeRectTarget(Node& node) : _node(node) {}

    float Width() const override { return _node.Size().x; }
    float Height() const override { return _node.Size().y; }
    void SetWidth(float width) override { _node.SetSize({width, _node.Size().y}); }
    float LocalX() const override { return _node.LocalPosition().x; }
    float LocalY() const override { return _node.LocalPosition().y; }
    void SetLocalPosition(float x, float y, float z) override { _node.SetLocalPosition(Vec3{x, y, z}); }
    void SetScale(float uniformScale) override { _node.SetLocalScale(uniformScale); }

private:
    Node& _node;
};

}  // namespace rf
