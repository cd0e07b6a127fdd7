#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// One finger on the screen (the mouse is finger 0), in screen pixels.
struct Finger {
    int index = 0;
    Vec2 startScreenPosition;
    // Where the finger was at the end of the previous frame; equal to the
    // start position in the frame it went down, so a new finger never jumps.
    Vec2 lastScreenPosition;
    Vec2 screenPosition;
    // Went down on a user-interface element (a button, a popup): such a
    // finger never drags the world.
    bool startedOverGui = false;
    // Lifted this frame; dropped at the end of the frame.
    bool up = false;
};

}  // namespace rf
