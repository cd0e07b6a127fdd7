#pragma once

#include <cstdint>
#include <vector>

namespace rf {

// A pointer change in output pixels (origin top left). The mouse is finger
// 0, touch fingers count from 1.
struct PointerInput {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int32_t finger = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// What the player did during one frame, as the game sees it (the platform
// translates its own events into this).
struct GameInput {
    std::vector<PointerInput> pointers;
    // Wheel notches; positive scrolls up.
    float wheelY = 0.0f;
    bool escapeDown = false;
    bool bKeyDown = false;
    // Sound and music off, or both back on.
    bool mKeyDown = false;

    void Clear() {
        pointers.clear();
        wheelY = 0.0f;
        escapeDown = false;
        bKeyDown = false;
        mKeyDown = false;
    }
};

}  // namespace rf
