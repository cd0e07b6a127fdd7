#pragma once

#include <cstdint>
#include <vector>

#include "composition/GameInput.h"
#include "platform/PlatformEvent.h"

namespace rf {

class GameRoot;
class IPlatformBackend;

// Runs the game on a backend: events in, one game frame, the drawing, the
// present, the pacing. The window closing (or Esc) ends it with a save.
class MainLoop {
public:
    static constexpr double kTargetFrameSeconds = 1.0 / 60.0;
    // Nobody has touched the game for a while: the world's slow animations
    // look the same at half the rate, at half the cost.
    static constexpr double kIdleAfterSeconds = 3.0;
    static constexpr double kIdleFrameSeconds = 1.0 / 30.0;
    // Minimised or without the focus the game stands still (its time is
    // frozen); a few frames a second keep the window's picture and events.
    static constexpr double kBackgroundFrameSeconds = 0.25;
    // How long closing waits for the last push to the sync folder.
    static constexpr double kQuitSyncSeconds = 5.0;
    // A stall longer than this (a window drag, a debugger) is not played
    // as one huge frame.
    static constexpr double kMaxFrameSeconds = 0.25;

    MainLoop(IPlatformBackend& platform, GameRoot& root) : _platform(platform), _root(root) {}

    // Runs until the player quits, or for `frames` frames when it is not 0.
    // A `fixedStep` above 0 gives every frame that duration instead of the
    // real time. Returns the number of frames run.
    uint64_t Run(uint64_t frames = 0, double fixedStep = 0.0);
    // One frame: the events, the game's frame, the drawing, the present.
    // False when the game ends (the window closed or the player quit); the
    // caller saves. For hosts that pace the frames themselves (the browser).
    bool Step(double fixedStep = 0.0);
    // Seconds the last frame's simulation and drawing took, without the
    // present and the wait.
    double LastWorkSeconds() const { return _lastWorkSeconds; }
    uint64_t FrameCount() const { return _frames; }

    // Turns the backend's events into the game's input; returns false when
    // the window was closed.
    bool Translate(const std::vector<PlatformEvent>& events, GameInput& input);
    // The frame budget: full rate while the player acts, less when idle,
    // hardly any in the background.
    static double FrameBudget(double secondsSinceInput, bool background);

private:
    IPlatformBackend& _platform;
    GameRoot& _root;
    std::vector<PlatformEvent> _events;
    GameInput _input;
    bool _background = false;
    bool _acted = false;
    bool _started = false;
    double _last = 0.0;
    double _lastInput = 0.0;
    double _lastWorkSeconds = 0.0;
    uint64_t _frames = 0;
};

}  // namespace rf
