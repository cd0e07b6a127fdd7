#include "quests/tutorial/TutorArrow.h"

#include <stdexcept>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Sprite.h"

namespace rf {

namespace {

// Anchor of the arrow on the root's box (0…1 on each axis), its turn and the
// axis it bobs along. Every side starts from its own anchor: an arrow below
// its target that kept the offset of the side before (above, or beside)
// swept across the target it points at, or stood off to one side of it.
struct Placement {
    // The art points down, so a quarter turn of 90 makes it point right, at a target on that side.
    float degrees;
    Vec2 anchor;
    // Signed to lead away from the target; the zero axis stays still.
    Vec2 bounce;
};

Placement PlacementOf(ArrowPosition dir) {
    switch (dir) {
        case ArrowPosition::top:
            return {0.0f, {0.5f, 1.0f}, {0.0f, TutorArrow::kBounce}};
        case ArrowPosition::bottom:
            return {180.0f, {0.5f, 0.0f}, {0.0f, -TutorArrow::kBounce}};
        case ArrowPosition::left:
            return {90.0f, {0.0f, 0.5f}, {-TutorArrow::kBounce, 0.0f}};
        case ArrowPosition::right:
            return {-90.0f, {1.0f, 0.5f}, {TutorArrow::kBounce, 0.0f}};
    }
    throw std::out_of_range("dir: not an arrow position");
}

}  // namespace

void TutorArrow::RegisterArt(ArtRegistry& art) {
    // Points down (towards a target under it) before it is turned.
    art.Register(std::string(kArrowArt), [](Shapes& shapes, const Affine2&, Vec2 size, Color tint, float) {
        const float w = size.x * 0.5f, h = size.y * 0.5f;
        const Color edge{93, 64, 55, 255};
        const Vec2 outline[] = {{-w * 0.38f, h}, {w * 0.38f, h},   {w * 0.38f, -h * 0.05f}, {w, -h * 0.05f},
                                {0.0f, -h},      {-w, -h * 0.05f}, {-w * 0.38f, -h * 0.05f}};
        const Vec2 inner[] = {{-w * 0.26f, h * 0.86f}, {w * 0.26f, h * 0.86f}, {w * 0.26f, h * 0.07f},
                              {w * 0.72f, h * 0.07f},  {0.0f, -h * 0.8f},      {-w * 0.72f, h * 0.07f},
                              {-w * 0.26f, h * 0.07f}};
        shapes.Polygon(outline, edge);
        // The sprite's colour fills the inner shape only; the rim keeps its fixed brown.
        shapes.Polygon(inner, tint);
    });
}

TutorArrow::TutorArrow(Node& parent, TweenRunner& tweens)
    : _root(parent.CreateChild("TutorArrow")),
      _arrow(_root.CreateChild("Arrow")),
      _caption(_root.CreateChild("Caption").AddComponent<Text>()),
      _tweens(tweens) {
    _root.SetSize(kBox);
    _arrow.SetSize(kArrowSize);
    _arrow.AddComponent<Sprite>(std::string(kArrowArt)).SetColor({255, 202, 40, 255});
    _caption.GetNode().SetSize({700.0f, 90.0f});
    // One box height below the root's centre, clear of the arrow's box.
    _caption.GetNode().SetLocalPosition(0.0f, -kBox.y);
    _caption.SetFontSize(54.0f);
    _caption.SetColor({255, 255, 255, 255});
    _caption.SetAlignment(TextAlign::Center);
}

void TutorArrow::SetArrowDir(Vec3 pos, ArrowPosition dir, std::string_view text) {
    const Placement place = PlacementOf(dir);
    _caption.SetText(text);
    _root.SetLocalPosition(pos);
    // Back to where the last bounce began.
    _bounce = TweenHandle{};
    if (_bouncing) _arrow.SetLocalPosition(_bounceStart);
    _bouncing = false;

    const Vec2 anchor{(place.anchor.x - 0.5f) * kBox.x, (place.anchor.y - 0.5f) * kBox.y};
    _arrow.SetLocalPosition(anchor.x, anchor.y);
    _arrow.SetLocalRotation(place.degrees);
    // The bounce moves the anchored position along one axis only.
    const Vec3 start = _arrow.LocalPosition();
    Vec3 to = start;
    if (place.bounce.x != 0.0f) to.x = anchor.x + place.bounce.x;
    if (place.bounce.y != 0.0f) to.y = anchor.y + place.bounce.y;
    TweenOptions options;
    options.ease = Ease::InOutQuad;
    options.loops = -1;
    options.loopType = LoopType::Yoyo;
    _bounceStart = start;
    // Reduced motion: the arrow points without bouncing.
    if (Motion::Reduced()) return;
    _bouncing = true;
    _bounce = _tweens.Move(_arrow, to, kBounceSeconds, options);
}

void TutorArrow::Pulse() {
    if (!_root.ActiveInHierarchy()) return;
    _pulse = TweenHandle{};
    _root.SetLocalScale(1.0f);
    TweenOptions options;
    options.loops = 2;
    options.loopType = LoopType::Yoyo;
    _pulse = _tweens.Scale(_root, {kPulseScale, kPulseScale}, kPulseSeconds, options);
}

}  // namespace rf
