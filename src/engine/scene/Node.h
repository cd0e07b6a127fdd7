#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Affine2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vec3.h"

namespace rf {

class Scene;

// An object of the scene: a name, a transform relative to its parent, a
// rectangle (size around a pivot) that hit testing and pictures use, an
// active flag, a place in the drawing order, the children it owns and the
// components attached to it.
//
// Nodes under the scene's "World" root live in world units seen through the
// camera; nodes under "Canvas" live in the canvas's reference units. Both
// spaces have y pointing up.
//
// Drawing order: sorting layer, then order in layer, then depth (larger z is
// farther and drawn first), then tree order (parents before children, earlier
// siblings first). Later in the order is drawn on top and is hit first.
class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Hierarchy. Children are owned; Detach hands ownership back.
    Node* Parent() const { return _parent; }
    Node& CreateChild(std::string name);
    Node& AddChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();
    // Moves this node (with its ownership) below `parent`, last among its
    // children, keeping the local transform.
    void SetParent(Node& parent);
    std::size_t ChildCount() const { return _children.size(); }
    Node& Child(std::size_t index) const { return *_children[index]; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by a relative path of names ("Panel/Close"); nullptr if none.
    Node* Find(std::string_view path) const;
    bool IsSelfOrDescendantOf(const Node& ancestor) const;
    // The scene this node belongs to, or nullptr while outside one.
    Scene* GetScene() const;

    // Removes the node and its subtree. Inside a scene it goes at the end of
    // the scene's current update or event (and is inactive until then), so
    // components may destroy nodes from their callbacks; outside a scene it
    // goes at once.
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }
    // Expires when the node is deleted; tweens and pointer presses hold it.
    std::weak_ptr<const void> LifetimeToken() const { return _lifetime; }

    // Transform.
    const Vec3& LocalPosition() const { return _position; }
    void SetLocalPosition(Vec3 position);
    void SetLocalPosition(float x, float y) { SetLocalPosition({x, y, _position.z}); }
    Vec2 LocalScale() const { return _scale; }
    void SetLocalScale(Vec2 scale);
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform}); }
    // Degrees, counter-clockwise.
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees);
    Affine2 LocalTransform() const;
    // This node's units to its space's units (world or canvas).
    const Affine2& WorldTransform() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    float WorldZ() const;

    // The node's rectangle in its own units: `size` placed so that the pivot
    // (0…1 on each axis, default the centre) sits at the node's origin.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    // Lower-left corner and size of the rectangle.
    Vec2 RectMin() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y}; }
    bool RectContains(Vec2 local) const;
    // Hit testing considers only nodes that are raycast targets.
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { _active = active; }

    int SortingLayer() const { return _sortingLayer; }
    int OrderInLayer() const { return _orderInLayer; }
    void SetSorting(int layer, int orderInLayer) {
        _sortingLayer = layer;
        _orderInLayer = orderInLayer;
    }

    // Components, owned by the node and destroyed before its children.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // On this node or the nearest ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->_parent) {
            if (T* t = n->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // On this node or the first descendant in tree order.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void MarkDirty();
    std::unique_ptr<Node> TakeChild(Node& child);

    std::string _name;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;  // set on the scene's roots only
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<const int> _lifetime;

    Vec3 _position;
    Vec2 _scale{1, 1};
    float _rotation = 0;
    Vec2 _size;
    Vec2 _pivot{0.5f, 0.5f};
    mutable Affine2 _world;
    mutable bool _worldDirty = true;

    bool _active = true;
    bool _raycastTarget = false;
    bool _destroyPending = false;
    int _sortingLayer = 0;
    int _orderInLayer = 0;
};

}  // namespace rf
