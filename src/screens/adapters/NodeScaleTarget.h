#pragma once

#include "engine/scene/Node.h"
#include "screens/IScaleTarget.h"

namespace rf {

// A scene node's local scale, the same on both axes (the flat scene has no
// depth to scale).
class NodeScaleTarget final : public IScaleTarget {
public:
    explicit NodeScaleTarget(Node* node = nullptr) : _node(node) {}

    float Scale() const override { return _node != nullptr ? _node->LocalScale().x : 1.0f; }
    void SetScale(float uniformScale) override {
        if (_node != nullptr) _node->SetLocalScale(uniformScale);
    }

    void Bind(Node* node) { _node = node; }
    Node* Target() const { return _node; }

private:
    Node* _node;
};

}  // namespace rf
