#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

class Node;
class Scene;

// One pointer event as a component receives it. The mouse is finger 0,
// touch fingers count from 1. Positions are output pixels (origin top left).
struct PointerEvent {
    int finger = 0;
    Vec2 screenPosition;
    // Movement since the previous event of this finger.
    Vec2 delta;
    Vec2 pressScreenPosition;
    // The topmost object under the pointer when the event happened, and the
    // one the finger went down on.
    Node* target = nullptr;
    Node* pressTarget = nullptr;
    const Scene* scene = nullptr;

    // Stops the event from travelling further up the tree.
    void Use() { used = true; }
    bool IsUsed() const { return used; }

    bool used = false;
};

}  // namespace rf
