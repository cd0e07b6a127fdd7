#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Vec3.h"
#include "quests/tutorial/ArrowPosition.h"

namespace rf {

class DragCamera;
class NavigationSystem;
class Node;
class Scene;
class TutorScreenController;

// Puts the overlay's arrow beside one target and keeps it there: picks the
// side the arrow fits on, follows the target as it moves, brings it on
// screen, and notices when a closed popup took it away.
class TutorHighlighter {
public:
    // Canvas units between a highlighted object's edge and the arrow's box.
    static constexpr float kArrowGap = 4.0f;
    // How long a highlighted target may be out of reach before its step
    // points again.
    static constexpr float kLostSeconds = 0.5f;

    TutorHighlighter(Scene& scene, TutorScreenController& tutor, const NavigationSystem* navigation, DragCamera* drag);
    TutorHighlighter(const TutorHighlighter&) = delete;
    TutorHighlighter& operator=(const TutorHighlighter&) = delete;

    // Only `target` takes a tap; `reaction` runs before its own control.
    void Highlight(Node& target, ArrowPosition wanted, std::function<void()> reaction);
    Node* Target() const { return _target; }
    void Forget() { _target = nullptr; }

    Vec3 ArrowPoint(const Node& target, ArrowPosition side) const;
    // `side`, or the opposite one where the arrow would leave the screen.
    ArrowPosition SideThatFits(const Node& target, ArrowPosition side) const;
    // Whether the target, or its arrow on any side, reaches into the band
    // between `bottom` and `top` (canvas units).
    bool Reaches(const Node& target, float bottom, float top) const;
    // Once a frame: the arrow keeps to its moving target.
    void Follow();
    // Once a frame: true when the open highlight's target has been out of
    // reach for kLostSeconds.
    bool TargetLost(float deltaSeconds);
    // Glides the camera to a target outside the screen.
    void ShowIfOffScreen(const Node& target);

    // A tap stand-in over a world object whose own tap would drop the
    // tutorial's callback: the highlight's reaction does the tap itself.
    Node& ProxyFor(Node& owner);
    void DropProxies();

private:
    Scene& _scene;
    TutorScreenController& _tutor;
    const NavigationSystem* _navigation;
    DragCamera* _drag;
    Node* _target = nullptr;
    ArrowPosition _side = ArrowPosition::top;
    float _targetGone = 0.0f;
    std::vector<Node*> _proxies;
};

}  // namespace rf
