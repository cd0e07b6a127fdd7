#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "world/camera/Finger.h"

namespace rf {

// The fingers on the screen, fed from pointer events and rolled once per
// frame. Holds at most kMaxFingers; further fingers are ignored. No
// allocation.
//
// Order within a frame: pointer events first, then the frame's updates read
// the fingers, then EndFrame.
class TouchInput {
public:
    static constexpr std::size_t kMaxFingers = 10;

    // A finger already down with this index is moved to `position` instead.
    void PointerDown(int index, Vec2 position, bool startedOverGui = false);
    // Ignored for a finger that is not down.
    void PointerMove(int index, Vec2 position);
    // The finger stays in the list, marked up, until EndFrame.
    void PointerUp(int index, Vec2 position);
    // Lifts every finger (the window lost focus).
    void ReleaseAll();

    // Drops the lifted fingers and makes the current positions the last ones.
    void EndFrame();

    std::span<const Finger> Fingers() const { return {_fingers.data(), _count}; }
    const Finger* Find(int index) const;

private:
    Finger* FindMutable(int index);

    std::array<Finger, kMaxFingers> _fingers{};
    std::size_t _count = 0;
};

}  // namespace rf
