/*
 * Implements the scene tree: ownership of children, path lookup, cached world transforms and
 * deferred destruction. Each node is owned by its parent's child list, and moves between parents
 * go through TakeChild and AddChild, which keep the parent pointer and the cache in step.
 * Transform setters only mark the subtree dirty; WorldTransform recomputes on demand. Inside a
 * scene, Destroy just flags the node and leaves deletion to the scene.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Scene.h"

namespace rf {

bool Component::IsActiveAndEnabled() const {
    return _enabled && _node != nullptr && _node->ActiveInHierarchy();
}

// The shared value is never read; it exists so that weak tokens expire together with the node.
Node::Node(std::string name) : _name(std::move(name)), _lifetime(std::make_shared<const int>(0)) {}

Node::~Node() {
    // Components first: their destructors may still talk to the children.
    _components.clear();
    _children.clear();
}

Node& Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) {
        throw std::invalid_argument("Node::AddChild: no node");
    }
    // Starts at this node itself, so adding a node to itself is refused too. A cycle would make
    // the upward walks endless.
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (n == child.get()) {
            throw std::invalid_argument("Node::AddChild: a node cannot become its own descendant");
        }
    }
    child->_parent = this;
    child->MarkDirty();
    _children.push_back(std::move(child));
    return *_children.back();
}

std::unique_ptr<Node> Node::TakeChild(Node& child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == _children.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise delete the child.
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    owned->MarkDirty();
    return owned;
}

std::unique_ptr<Node> Node::Detach() {
    if (_parent == nullptr) {
        return nullptr;
    }
    return _parent->TakeChild(*this);
}

void Node::SetParent(Node& parent) {
    if (_parent == &parent) {
        SetAsLastSibling();
        return;
    }
    // Checked before the node is taken from its old parent, so a refused move leaves the tree as
    // it was.
    for (const Node* n = &parent; n != nullptr; n = n->_parent) {
        if (n == this) {
            throw std::invalid_argument("Node::SetParent: a node cannot become its own descendant");
        }
    }
    if (_parent == nullptr) {
        throw std::logic_error("Node::SetParent: a node without a parent is owned elsewhere; use AddChild");
    }
    parent.AddChild(_parent->TakeChild(*this));
}

int Node::SiblingIndex() const {
    if (_parent == nullptr) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < to) {
        // Moves one entry and keeps the others in order: in A B C D, moving index 0 to 2 gives B C
        // A D.
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    } else if (from > to) {
        // The opposite direction: in A B C D, moving index 3 to 1 gives A D B C.
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    }
}

void Node::SetAsLastSibling() {
    // Any index past the end will do, as SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(1 << 30);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "/A/B" find the same node as "A/B".
        if (name.empty()) {
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            // Among equal names the first sibling wins. Skipping nodes about to go lets a
            // replacement of the same name be found at once.
            if (child->_name == name && !child->_destroyPending) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

bool Node::IsSelfOrDescendantOf(const Node& ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (n == &ancestor) {
            return true;
        }
    }
    return false;
}

Scene* Node::GetScene() const {
    const Node* n = this;
    while (n->_parent != nullptr) {
        n = n->_parent;
    }
    return n->_scene;
}

void Node::Destroy() {
    if (_destroyPending) {
        return;
    }
    if (Scene* scene = GetScene()) {
        // Set before the node is queued, so a second Destroy returns early and does not queue it
        // twice.
        _destroyPending = true;
        scene->DeferDestroy(*this);
    } else if (_parent != nullptr) {
        _parent->TakeChild(*this);  // deletes this node
    } else {
        // A parentless node belongs to whoever holds it; it only goes dark.
        _destroyPending = true;
    }
}

void Node::MarkDirty() {
    // This relies on the rule that a dirty node has no clean descendant. WorldTransform keeps it
    // by cleaning the ancestors first, and AddChild by marking the child it takes in.
    if (_worldDirty) {
        return;  // its descendants are dirty already
    }
    _worldDirty = true;
    for (auto& child : _children) {
        child->MarkDirty();
    }
}

void Node::SetLocalPosition(Vec3 position) {
    _position = position;
    MarkDirty();
}

void Node::SetLocalScale(Vec2 scale) {
    _scale = scale;
    MarkDirty();
}

void Node::SetLocalRotation(float degrees) {
    _rotation = degrees;
    MarkDirty();
}

Affine2 Node::LocalTransform() const {
    return Affine2::TRS(_position.x, _position.y, _rotation, _scale.x, _scale.y);
}

const Affine2& Node::WorldTransform() const {
    if (_worldDirty) {
        // The parent's transform comes first in the product, so local units are mapped to the
        // parent's and then to the space's.
        _world = _parent != nullptr ? _parent->WorldTransform() * LocalTransform() : LocalTransform();
        _worldDirty = false;
    }
    return _world;
}

float Node::WorldZ() const {
    float z = 0;
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        z += n->_position.z;
    }
    return z;
}

Vec3 Node::WorldPosition() const {
    const Affine2& w = WorldTransform();
    return {w.tx, w.ty, WorldZ()};
}

void Node::SetWorldPosition(Vec3 position) {
    if (_parent == nullptr) {
        SetLocalPosition(position);
        return;
    }
    const Vec2 local = _parent->WorldTransform().Inverse().Apply({position.x, position.y});
    // Depth only adds up along the tree, untouched by scale or rotation: world z 5 under a parent
    // at 2 becomes local z 3.
    SetLocalPosition({local.x, local.y, position.z - _parent->WorldZ()});
}

bool Node::RectContains(Vec2 local) const {
    const Vec2 min = RectMin();
    // All edges count as inside: a width of 10 with the pivot at 0.5 covers -5 to 5 inclusive.
    return local.x >= min.x && local.x <= min.x + _size.x && local.y >= min.y && local.y <= min.y + _size.y;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (!n->_active || n->_destroyPending) {
            return false;
        }
    }
    return true;
}

void Node::Attach(std::unique_ptr<Component> component) {
    component->_node = this;
    // The reference is taken before the pointer is moved away. OnAttached runs last, when GetNode
    // works and the node already lists the component.
    Component& c = *component;
    _components.push_back(std::move(component));
    c.OnAttached();
}

}  // namespace rf
