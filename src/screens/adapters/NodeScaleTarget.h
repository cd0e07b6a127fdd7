#pragma once

#include "engine/scene/Node.h"
#include "screens/IScaleTarget.h"

namespace rf {

// A scene node's local scale, the same on both axes (the flat scene has no
// depth to scale), over a base scale of its own: a panel fitted to a small
// screen keeps the fit while its transitions scale it from 0 to 1.
class NodeScaleTarget final : public IScaleTarget {
public:
    explicit NodeScaleTarget(Node* node = nullptr) : _node(node) {}

    float Scale() const override { return _node != nullptr ? _node->LocalScale().x / _base : 1.0f; }
    void SetScale(float uniformScale) override {
        if (_node != nullptr) _node->SetLocalScale(uniformScale * _base);
    }

    void Bind(Node* node) { _node = node; }
    Node* Target() const { return _node; }

    // Keeps the scale the transitions see and changes what it stands for.
    void SetBase(float base) {
        const float scale = Scale();
        _base = base > 0.0f ? base : 1.0f;
        SetScale(scale);
    }
    float Base() const { return _base; }

private:
    Node* _node;
    float _base = 1.0f;
};

}  // namespace rf
