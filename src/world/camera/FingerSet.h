#pragma once

#include <array>
#include <cstddef>

#include "world/camera/TouchInput.h"

namespace rf {

// The fingers a filter picked for this frame, with their screen centres.
// Fixed capacity, so picking them allocates nothing.
class FingerSet {
public:
    void Clear() { _count = 0; }
    void Add(const Finger* finger);

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    const Finger& operator[](std::size_t i) const { return *_items[i]; }

    // The mean current screen position; (0, 0) without fingers.
    Vec2 ScreenCenter() const;
    // The mean of the same fingers' positions at the end of the last frame;
    // (0, 0) without fingers.
    Vec2 LastScreenCenter() const;

private:
    std::array<const Finger*, TouchInput::kMaxFingers> _items{};
    std::size_t _count = 0;
};

}  // namespace rf
