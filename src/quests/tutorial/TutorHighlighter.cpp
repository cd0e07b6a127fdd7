#include "quests/tutorial/TutorHighlighter.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "quests/tutorial/TutorArrow.h"
#include "quests/tutorial/TutorScreenController.h"
#include "screens/NavigationSystem.h"
#include "world/camera/DragCamera.h"

namespace rf {

namespace {

struct CanvasRect {
    float left, right, bottom, top;
};

// A node's rectangle in canvas units (y up), whatever space it lives in.
CanvasRect RectOf(const Scene& scene, const Node& node) {
    const Affine2 toScreen = scene.NodeToScreen(node);
    const Vec2 min = node.RectMin();
    const Vec2 size = node.Size();
    CanvasRect r{1e9f, -1e9f, 1e9f, -1e9f};
    for (const Vec2 corner :
         {min, Vec2{min.x + size.x, min.y}, Vec2{min.x, min.y + size.y}, Vec2{min.x + size.x, min.y + size.y}}) {
        const Vec2 c = scene.ScreenToCanvas(toScreen.Apply(corner));
        r.left = std::min(r.left, c.x);
        r.right = std::max(r.right, c.x);
        r.bottom = std::min(r.bottom, c.y);
        r.top = std::max(r.top, c.y);
    }
    return r;
}

}  // namespace

TutorHighlighter::TutorHighlighter(Scene& scene, TutorScreenController& tutor, const NavigationSystem* navigation,
                                   DragCamera* drag)
    : _scene(scene), _tutor(tutor), _navigation(navigation), _drag(drag) {
    _proxies.reserve(8);
}

ArrowPosition TutorHighlighter::SideThatFits(const Node& target, ArrowPosition side) const {
    // An arrow that would stand past the screen's edge points from the
    // other side (a manager's spot at the column's edge).
    const CanvasRect r = RectOf(_scene, target);
    const float reach = kArrowGap + TutorArrow::kBox.x + TutorArrow::kBounce;
    const float halfW = _scene.CanvasWidth() * 0.5f;
    const float halfH = _scene.CanvasHeight() * 0.5f;
    // Where neither side has the room (a popup across a screen at a large
    // screen scale), the roomier one; the arrow is kept on the screen there.
    const float roomLeft = r.left + halfW;
    const float roomRight = halfW - r.right;
    switch (side) {
        case ArrowPosition::left:
            return roomLeft < reach && roomRight > roomLeft ? ArrowPosition::right : side;
        case ArrowPosition::right:
            return roomRight < reach && roomLeft > roomRight ? ArrowPosition::left : side;
        case ArrowPosition::top:
            return r.top + reach > halfH ? ArrowPosition::bottom : side;
        case ArrowPosition::bottom:
            return r.bottom - reach < -halfH ? ArrowPosition::top : side;
    }
    return side;
}

void TutorHighlighter::Highlight(Node& target, ArrowPosition wanted, std::function<void()> reaction) {
    const ArrowPosition side = SideThatFits(target, wanted);
    _target = &target;
    _side = side;
    Node* const aimed = &target;
    _tutor.ShowAreaHighlight("", ArrowPoint(target, side), side, {&target},
                             [this, aimed, reaction = std::move(reaction)] {
                                 if (_target == aimed) _target = nullptr;
                                 if (reaction) reaction();
                             });
}

Vec3 TutorHighlighter::ArrowPoint(const Node& target, ArrowPosition side) const {
    const CanvasRect r = RectOf(_scene, target);
    // An arrow above or below a target at the screen's side stays on the
    // screen (at a larger screen scale it is wider than such a target's
    // distance to the side).
    const float halfW = _scene.CanvasWidth() * 0.5f;
    const float edge = halfW - TutorArrow::kBox.x * 0.5f;
    const float lo = std::max(-edge, r.left);
    const float hi = std::min(edge, r.right);
    float cx = (r.left + r.right) * 0.5f;
    if (lo <= hi) cx = std::clamp(cx, lo, hi);
    const float cy = (r.bottom + r.top) * 0.5f;
    switch (side) {
        case ArrowPosition::top:
            return {cx, r.top + kArrowGap, 0.0f};
        case ArrowPosition::bottom:
            return {cx, r.bottom - kArrowGap, 0.0f};
        case ArrowPosition::left:
            return {std::max(r.left - kArrowGap, -halfW + TutorArrow::kSideReach), cy, 0.0f};
        case ArrowPosition::right:
            return {std::min(r.right + kArrowGap, halfW - TutorArrow::kSideReach), cy, 0.0f};
    }
    return {cx, cy, 0.0f};
}

bool TutorHighlighter::Reaches(const Node& target, float bottom, float top) const {
    const CanvasRect r = RectOf(_scene, target);
    const float reach = kArrowGap + TutorArrow::kBox.y + TutorArrow::kBounce;
    return r.top + reach > bottom && r.bottom - reach < top;
}

void TutorHighlighter::Follow() {
    // Targets move (a popup scaling in, the camera gliding): the arrow keeps
    // to them.
    if (_target == nullptr || !_tutor.IsOpen()) return;
    _tutor.Arrow().Root().SetLocalPosition(ArrowPoint(*_target, _side));
}

bool TutorHighlighter::TargetLost(float deltaSeconds) {
    // A popup closed some other way (the back key) takes its highlighted
    // button with it, and the overlay would block the game for good.
    // Canvas targets are popup controls: a closed popup only stops taking
    // taps, its nodes stay.
    const bool reachable =
        _target != nullptr && _target->ActiveInHierarchy() &&
        (_scene.SpaceOf(*_target) != Space::Canvas || _navigation == nullptr || _navigation->Top() != nullptr);
    if (_target == nullptr || !_tutor.IsOpen() || reachable) {
        _targetGone = 0.0f;
        return false;
    }
    _targetGone += deltaSeconds;
    if (_targetGone < kLostSeconds) return false;
    _targetGone = 0.0f;
    return true;
}

void TutorHighlighter::ShowIfOffScreen(const Node& target) {
    if (_drag == nullptr) return;
    const CanvasRect r = RectOf(_scene, target);
    const float halfHeight = _scene.CanvasHeight() * 0.5f;
    if (r.bottom > -halfHeight && r.top < halfHeight) return;
    const Vec3 at = target.WorldPosition();
    _drag->MoveToPosition({at.x, at.y, 0.0f});
    // Nothing else may stay blocked: the overlay takes the fingers anyway.
    _drag->UnblockFingerInput();
}

Node& TutorHighlighter::ProxyFor(Node& owner) {
    for (Node* proxy : _proxies) {
        if (proxy->Parent() == &owner) {
            proxy->SetActive(true);
            return *proxy;
        }
    }
    Node& proxy = owner.CreateChild("TutorTarget");
    proxy.SetSize(owner.Size());
    proxy.SetPivot(owner.Pivot());
    proxy.SetRaycastTarget(true);
    _proxies.push_back(&proxy);
    return proxy;
}

void TutorHighlighter::DropProxies() {
    for (Node* proxy : _proxies) proxy->SetActive(false);
}

}  // namespace rf
