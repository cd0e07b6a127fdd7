#pragma once

#include <cstdint>

namespace rf {

// Keys the game reacts to; everything else is dropped by the backends.
enum class PlatformKey { Escape, F11, B, Up, Down, PageUp, PageDown, Home, End, M };

// One thing that happened to the window since the last poll, already in
// output pixels (high-DPI scaled). The mouse is finger 0; touch fingers
// count from 1.
struct PlatformEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,  // wheelY > 0: scrolled up (away from the user)
        KeyDown,
        Background,  // minimised or focus lost
        Foreground,  // restored or focus gained
        Resized,     // the output size changed; read it from the renderer
        Quit,
    };

    Type type = Type::Quit;
    int32_t finger = 0;
    float x = 0.0f;
    float y = 0.0f;
    float wheelY = 0.0f;
    PlatformKey key = PlatformKey::Escape;
};

}  // namespace rf
