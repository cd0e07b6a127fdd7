#pragma once

#include <vector>

#include "platform/PlatformEvent.h"

namespace rf {

class IAudioBackend;
class IRenderer;

// What the main loop runs on: the SDL window or the headless offscreen
// image. The game code sees only the renderer and the audio backend.
class IPlatformBackend {
public:
    virtual ~IPlatformBackend() = default;
    virtual IRenderer& Renderer() = 0;
    virtual IAudioBackend& Audio() = 0;
    // Replaces `events` with what happened since the last call. Reuses the
    // vector's storage.
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;
    // Shows the frame that was drawn since the last Present.
    virtual void Present() = 0;
    // Real seconds since some fixed point; the headless backend returns
    // game time of its fixed frames.
    virtual double Seconds() const = 0;
    // Waits out the rest of a frame when the display does not pace it.
    virtual void WaitForNextFrame(double frameStartSeconds, double targetFrameSeconds) = 0;
    virtual void ToggleFullscreen() {}
};

}  // namespace rf
