#pragma once

#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/Tween.h"
#include "quests/tutorial/ArrowPosition.h"

namespace rf {

class ArtRegistry;

// The tutorial's bouncing arrow with its caption. The root sits where the
// highlight asks; the arrow is placed on one side of the root's box and
// bobs towards the target and back for as long as it is shown.
class TutorArrow {
public:
    static constexpr std::string_view kArrowArt = "tutor_arrow";
    // The box around the root the arrow is anchored to, in canvas units.
    static constexpr Vec2 kBox{160.0f, 160.0f};
    static constexpr float kBounce = 30.0f;
    // The arrow's picture, before it is turned.
    static constexpr Vec2 kArrowSize{110.0f, 130.0f};
    // How far a turned arrow (left or right of its target) reaches from the
    // root, bounce included.
    static constexpr float kSideReach = kBox.x * 0.5f + kBounce + kArrowSize.y * 0.5f;
    static constexpr float kBounceSeconds = 0.5f;
    static void RegisterArt(ArtRegistry& art);

    TutorArrow(Node& parent, TweenRunner& tweens);
    TutorArrow(const TutorArrow&) = delete;
    TutorArrow& operator=(const TutorArrow&) = delete;

    // Throws std::out_of_range naming "dir" for a value outside the four.
    void SetArrowDir(Vec3 pos, ArrowPosition dir, std::string_view text);
    // The arrow grows and back (also under reduced motion: it is an answer,
    // not an ornament): a tap the tutorial held back.
    void Pulse();
    static constexpr float kPulseScale = 1.35f;
    static constexpr float kPulseSeconds = 0.15f;

    Node& Root() const { return _root; }
    Node& Arrow() const { return _arrow; }
    const Text& Caption() const { return _caption; }

private:
    Node& _root;
    Node& _arrow;
    Text& _caption;
    TweenRunner& _tweens;
    TweenHandle _bounce;
    TweenHandle _pulse;
    // Where the running bounce started, to rewind it.
    Vec3 _bounceStart{};
    bool _bouncing = false;
};

}  // namespace rf
