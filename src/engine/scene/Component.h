#pragma once

namespace rf {

class Node;
struct DrawContext;
struct PointerEvent;

// Behaviour attached to a node. The scene calls Start once before the first
// Update, then Update and LateUpdate every frame while the component is
// enabled and its node active in the hierarchy. Drawing components report
// IsDrawable and are drawn in their node's place of the drawing order.
// Pointer handlers receive the events of their node and of its descendants
// (an event travels up the tree until a handler uses it).
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *_node; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsActiveAndEnabled() const;

    virtual void OnAttached() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}

    virtual bool IsDrawable() const { return false; }
    virtual void Draw(DrawContext& /*context*/) {}

    virtual void OnPointerDown(PointerEvent& /*event*/) {}
    virtual void OnPointerUp(PointerEvent& /*event*/) {}
    // A press and a release over the same object.
    virtual void OnPointerClick(PointerEvent& /*event*/) {}
    virtual void OnDrag(PointerEvent& /*event*/) {}

private:
    friend class Node;
    friend class Scene;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _started = false;
};

}  // namespace rf
