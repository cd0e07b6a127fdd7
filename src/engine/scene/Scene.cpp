/*
 * Runs a scene's frame, its coordinate conversions and its pointer routing over two node trees,
 * the world and the canvas. Update snapshots the active nodes, runs components, tweens and the
 * late phase over them, and then sweeps the nodes queued by DeferDestroy. Pointer calls hit-test
 * the trees, remember the press per finger and send events up the parent chain from the pressed
 * node. Because handlers may destroy nodes, deletion waits for Sweep, and presses held between
 * calls are guarded by lifetime tokens.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Stage.h"

namespace rf {

Scene::Scene() : _world(std::make_unique<Node>("World")), _canvas(std::make_unique<Node>("Canvas")) {
    _world->_scene = this;
    _canvas->_scene = this;
}

Scene::~Scene() {
    // Components may destroy nodes or stop tweens while they go; with the
    // roots cut loose first, that happens at once and finds the runner alive.
    _world->_scene = nullptr;
    _canvas->_scene = nullptr;
    // The queue holds plain pointers into the trees, so it is emptied before the trees go.
    _pendingDestroy.clear();
    _canvas.reset();
    _world.reset();
}

Node* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    // "Canvas/A/B" splits into root "Canvas" and rest "A/B"; without a slash the whole path is the
    // root's name.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Node* r : {_world.get(), _canvas.get()}) {
        if (r->Name() == root) {
            return r->Find(rest);
        }
    }
    return nullptr;
}

Space Scene::SpaceOf(const Node& node) const {
    const Node* n = &node;
    while (n->Parent() != nullptr) {
        n = n->Parent();
    }
    // A node in a tree that hangs below neither root also counts as World.
    return n == _canvas.get() ? Space::Canvas : Space::World;
}

void Scene::SetScreenSize(int width, int height) {
    _outputWidth = std::max(width, 1);
    _outputHeight = std::max(height, 1);
    // The aspect limit is read only here, so the camera's viewport keeps its old shape until the
    // next call.
    _camera.SetViewport(Stage::In(_outputWidth, _outputHeight, _maxStageAspect));
}

void Scene::SetCanvasScale(float scale) {
    _canvasScale = scale > 0.0f ? scale : 1.0f;
}

float Scene::CanvasHeight() const {
    // Both axes share one scale: a 1125x2000 stage at canvas scale 1.25 is 900 units wide and 900
    // * 2000 / 1125 = 1600 high.
    return CanvasWidth() * static_cast<float>(_camera.ScreenHeight()) / static_cast<float>(_camera.ScreenWidth());
}

Affine2 Scene::CanvasToScreenMatrix() const {
    const float w = static_cast<float>(_camera.ScreenWidth());
    const float h = static_cast<float>(_camera.ScreenHeight());
    const float s = w / CanvasWidth();
    const RectI stage = _camera.Viewport();
    return Affine2::Translation(static_cast<float>(stage.x) + w * 0.5f, static_cast<float>(stage.y) + h * 0.5f) *
           Affine2::Scale(s, -s);
}

Affine2 Scene::SpaceToScreen(Space space) const {
    return space == Space::Canvas ? CanvasToScreenMatrix() : _camera.WorldToScreenMatrix();
}

Affine2 Scene::NodeToScreen(const Node& node) const {
    // Applied right to left: node units to its root's space, then that space to pixels.
    return SpaceToScreen(SpaceOf(node)) * node.WorldTransform();
}

Vec2 Scene::ScreenToNodeLocal(const Node& node, Vec2 screen) const {
    return NodeToScreen(node).Inverse().Apply(screen);
}

void Scene::CollectUpdateList(Node& node) {
    // Returning here leaves out the whole subtree, not just this node. Parents enter the list
    // before their children.
    if (!node.ActiveSelf() || node.IsDestroyPending()) {
        return;
    }
    _updateList.push_back(&node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        CollectUpdateList(node.Child(i));
    }
}

void Scene::Update(float dt) {
    _updating = true;
    _updateList.clear();
    CollectUpdateList(*_world);
    CollectUpdateList(*_canvas);
    // Nodes are only deleted by the sweep below, so the list stays valid
    // while components run; a node switched off meanwhile is skipped.
    for (Node* node : _updateList) {
        // Count and active state are read again before each component, since the previous one may
        // have added components or switched the node off.
        for (std::size_t i = 0; i < node->ComponentCount() && node->ActiveInHierarchy(); ++i) {
            Component& c = node->ComponentAt(i);
            if (!c._enabled) {
                continue;
            }
            // Start runs once, right before the first Update, so a component that begins disabled
            // starts in the frame that first finds it enabled.
            if (!c._started) {
                c._started = true;
                c.Start();
            }
            c.Update(dt);
        }
    }
    // Tweens run between the two phases, so LateUpdate sees the values they set this frame.
    _tweens.Update(dt);
    // The same snapshot serves again: nodes created during Update wait for the next frame, and a
    // component not yet started gets no LateUpdate.
    for (Node* node : _updateList) {
        for (std::size_t i = 0; i < node->ComponentCount() && node->ActiveInHierarchy(); ++i) {
            Component& c = node->ComponentAt(i);
            if (c._enabled && c._started) {
                c.LateUpdate(dt);
            }
        }
    }
    // Must be cleared before Sweep, which returns at once while it is set.
    _updating = false;
    Sweep();
    _keys.EndFrame();
}

void Scene::DeferDestroy(Node& node) {
    _pendingDestroy.push_back(&node);
}

void Scene::Sweep() {
    if (_updating) {
        return;  // input fed from inside a frame: the frame's end sweeps
    }
    // Destructors may queue further nodes; those land behind the current batch and are handled by
    // another pass.
    while (!_pendingDestroy.empty()) {
        // A node below another doomed node goes with it.
        for (Node*& n : _pendingDestroy) {
            // Dropping the inner entry keeps the loop below from touching a node that has already
            // gone with its ancestor.
            for (const Node* a = n->Parent(); a != nullptr; a = a->Parent()) {
                if (a->IsDestroyPending()) {
                    n = nullptr;
                    break;
                }
            }
        }
        // Detached first, so destroys from destructors act at once.
        std::size_t count = _pendingDestroy.size();
        // Uses an index and a fixed count because a destructor that queues a node can reallocate
        // the vector.
        for (std::size_t i = 0; i < count; ++i) {
            if (Node* n = _pendingDestroy[i]) {
                _pendingDestroy[i] = nullptr;
                if (n->Parent() != nullptr) {
                    n->Detach();
                }
            }
        }
        _pendingDestroy.erase(_pendingDestroy.begin(), _pendingDestroy.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

Scene::FingerState* Scene::Finger(int id) {
    // An id of -1 marks a free slot, so looking up -1 finds room for a new finger.
    for (auto& f : _fingers) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

const Scene::FingerState* Scene::Finger(int id) const {
    return const_cast<Scene*>(this)->Finger(id);
}

bool Scene::IsFingerDown(int finger) const {
    return Finger(finger) != nullptr;
}

bool Scene::IsFingerOverCanvas(int finger) const {
    const FingerState* f = Finger(finger);
    return f != nullptr && f->overCanvas;
}

Node* Scene::HitTest(Vec2 screen) {
    for (Node* root : {_canvas.get(), _world.get()}) {
        _hitOrder.Build(*root, DrawOrder::kRaycastTargets);
        const auto entries = _hitOrder.Entries();
        // Walked from the back because the entry drawn last lies on top.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!it->group.blocksRaycasts) {
                continue;
            }
            if (it->node->RectContains(ScreenToNodeLocal(*it->node, screen))) {
                return it->node;
            }
        }
    }
    return nullptr;
}

bool Scene::HitsNode(Vec2 screen, const Node& target) {
    for (Node* root : {_canvas.get(), _world.get()}) {
        _hitOrder.Build(*root, DrawOrder::kRaycastTargets);
        for (const auto& entry : _hitOrder.Entries()) {
            if (!entry.group.blocksRaycasts) continue;
            bool inside = false;
            // Climbs from the entry towards the root, so a hit on a descendant counts as a hit on
            // the target.
            for (const Node* n = entry.node; n != nullptr && !inside; n = n->Parent()) inside = n == &target;
            if (inside && entry.node->RectContains(ScreenToNodeLocal(*entry.node, screen))) return true;
        }
    }
    return false;
}

bool Scene::Dispatch(Node* start, Phase phase, PointerEvent& event, Node** usedAt) {
    for (Node* n = start; n != nullptr; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            Component& c = n->ComponentAt(i);
            if (!c._enabled) {
                continue;
            }
            switch (phase) {
                case Phase::Down:
                    c.OnPointerDown(event);
                    break;
                case Phase::Up:
                    c.OnPointerUp(event);
                    break;
                case Phase::Click:
                    c.OnPointerClick(event);
                    break;
                case Phase::Drag:
                    c.OnDrag(event);
                    break;
            }
        }
        // Checked after the node's components have all had their turn: Use stops the climb to the
        // parent, not the other components on the same node.
        if (event.used) {
            if (usedAt != nullptr) {
                *usedAt = n;
            }
            return true;
        }
    }
    return false;
}

bool Scene::PointerDown(int finger, Vec2 screen) {
    FingerState* f = Finger(finger);
    if (f == nullptr) {
        f = Finger(-1);
        if (f == nullptr) {
            return false;  // more fingers than anyone can use
        }
    }
    // A finger that is already down reuses its slot, and the new press replaces the old one.
    Node* hit = HitTest(screen);
    *f = FingerState{};
    f->id = finger;
    f->last = screen;
    f->pressPosition = screen;
    f->pressTarget = hit;
    f->overCanvas = hit != nullptr && SpaceOf(*hit) == Space::Canvas;
    bool used = false;
    if (hit != nullptr) {
        // The token is taken before handlers run, so later moves and releases can tell that the
        // node is gone without touching its pointer.
        f->pressToken = hit->LifetimeToken();
        PointerEvent event{finger, screen, {}, screen, hit, hit, this};
        Node* usedAt = nullptr;
        used = Dispatch(hit, Phase::Down, event, &usedAt);
        // If nobody used the press, the hit node itself stands in as the handler for the click
        // test.
        f->pressHandler = usedAt != nullptr ? usedAt : hit;
        f->handlerToken = f->pressHandler->LifetimeToken();
    }
    Sweep();
    return used;
}

bool Scene::PointerMove(int finger, Vec2 screen) {
    FingerState* f = Finger(finger);
    if (f == nullptr) {
        return false;
    }
    const Vec2 delta{screen.x - f->last.x, screen.y - f->last.y};
    f->last = screen;
    bool used = false;
    // Drags go to the node that was pressed, even after the pointer has left it.
    if (f->pressTarget != nullptr && !f->pressToken.expired()) {
        PointerEvent event{finger, screen, delta, f->pressPosition, f->pressTarget, f->pressTarget, this};
        used = Dispatch(f->pressTarget, Phase::Drag, event, nullptr);
    }
    Sweep();
    return used;
}

bool Scene::PointerUp(int finger, Vec2 screen) {
    FingerState* f = Finger(finger);
    if (f == nullptr) {
        return false;
    }
    // The slot is freed before handlers run, so IsFingerDown already answers false inside them.
    FingerState state = std::move(*f);
    *f = FingerState{};
    Node* over = HitTest(screen);
    bool used = false;
    if (state.pressTarget != nullptr && !state.pressToken.expired()) {
        const Vec2 delta{screen.x - state.last.x, screen.y - state.last.y};
        PointerEvent up{finger, screen, delta, state.pressPosition, over, state.pressTarget, this};
        used = Dispatch(state.pressTarget, Phase::Up, up, nullptr);
        // The release may land on a different child: press a label whose parent node used the
        // press, release on that parent's icon, and it still clicks. The tokens are tested after
        // the Up handlers, which may have destroyed nodes.
        const bool inside = over != nullptr && !state.handlerToken.expired() &&
                            over->IsSelfOrDescendantOf(*state.pressHandler) && !state.pressToken.expired() &&
                            state.pressTarget->ActiveInHierarchy();
        if (inside) {
            PointerEvent click{finger, screen, delta, state.pressPosition, over, state.pressTarget, this};
            // Dispatch stands first so that a used Up does not short-circuit the click.
            used = Dispatch(state.pressTarget, Phase::Click, click, nullptr) || used;
        }
    }
    Sweep();
    return used;
}

}  // namespace rf
