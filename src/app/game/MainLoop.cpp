/*
 * Drives the game frame by frame on top of a platform backend. Run repeats Step; Step polls the
 * events, has Translate turn them into one GameInput, passes that with the elapsed time to the
 * game root, then draws and presents. Translate also records whether somebody acted and whether
 * the game is in the background, and from these FrameBudget chooses how long Run waits between
 * frames. Saving and syncing happen after Run's loop, not in Step.
 */
#include "app/game/MainLoop.h"

#include <algorithm>

#include "composition/GameRoot.h"
#include "engine/Log.h"
#include "engine/render/IRenderer.h"
#include "platform/IPlatformBackend.h"

namespace rf {

namespace {
// Counted in wheel notches, as wheelY is: two Page Down presses in one batch add up to -12.
constexpr float kPageNotches = 6.0f;
// More than the whole column; the camera stops at its end.
constexpr float kEndNotches = 400.0f;
}  // namespace

// Clearing first keeps the last frame's presses from acting twice. Quit does not cut the loop
// short, so later events in the batch are still handled, but Step then returns before playing the
// gathered input.
bool MainLoop::Translate(const std::vector<PlatformEvent>& events, GameInput& input) {
    input.Clear();
    bool open = true;
    _acted = false;
    for (const PlatformEvent& e : events) {
        // Losing the focus is not a player's action and leaves the idle clock running; Foreground
        // sets _acted itself below, so a return starts at full rate.
        if (e.type != PlatformEvent::Type::Background && e.type != PlatformEvent::Type::Foreground) _acted = true;
        switch (e.type) {
            case PlatformEvent::Type::PointerDown:
            case PlatformEvent::Type::PointerMove:
            case PlatformEvent::Type::PointerUp: {
                PointerInput p;
                p.phase = e.type == PlatformEvent::Type::PointerDown ? PointerInput::Phase::Down
                          : e.type == PlatformEvent::Type::PointerUp ? PointerInput::Phase::Up
                                                                     : PointerInput::Phase::Move;
                p.finger = e.finger;
                p.x = e.x;
                p.y = e.y;
                input.pointers.push_back(p);
                break;
            }
            case PlatformEvent::Type::Wheel:
                input.wheelY += e.wheelY;
                break;
            case PlatformEvent::Type::KeyDown:
                if (e.key == PlatformKey::Escape) input.escapeDown = true;
                if (e.key == PlatformKey::B) input.bKeyDown = true;
                if (e.key == PlatformKey::M) input.mKeyDown = true;
                // The keys scroll the world as the wheel does: a line, a page, an end.
                if (e.key == PlatformKey::Up) input.wheelY += 1.0f;
                if (e.key == PlatformKey::Down) input.wheelY -= 1.0f;
                if (e.key == PlatformKey::PageUp) input.wheelY += kPageNotches;
                if (e.key == PlatformKey::PageDown) input.wheelY -= kPageNotches;
                if (e.key == PlatformKey::Home) input.wheelY += kEndNotches;
                if (e.key == PlatformKey::End) input.wheelY -= kEndNotches;
                // Goes straight to the platform, since GameInput carries nothing for it.
                if (e.key == PlatformKey::F11) _platform.ToggleFullscreen();
                break;
            case PlatformEvent::Type::Background:
                _background = true;
                _root.SetBackground(true);
                break;
            case PlatformEvent::Type::Foreground:
                _background = false;
                _acted = true;
                _root.SetBackground(false);
                break;
            // Nothing to store: Step asks the renderer for its output size on every frame.
            case PlatformEvent::Type::Resized:
                break;
            case PlatformEvent::Type::Quit:
                open = false;
                break;
        }
    }
    return open;
}

double MainLoop::FrameBudget(double secondsSinceInput, bool background) {
    // Background wins over recent input. Otherwise 2.9 seconds without input still gives 1/60 s
    // and 3.0 gives 1/30 s.
    if (background) return kBackgroundFrameSeconds;
    return secondsSinceInput >= kIdleAfterSeconds ? kIdleFrameSeconds : kTargetFrameSeconds;
}

bool MainLoop::Step(double fixedStep) {
    const double start = _platform.Seconds();
    // Starting both clocks now makes the first real-time frame 0 seconds long and lets the loop
    // begin at full rate.
    if (!_started) {
        _last = start;
        _lastInput = start;
        _started = true;
    }
    _platform.PollEvents(_events);
    if (!Translate(_events, _input)) return false;
    if (_acted) _lastInput = start;
    // A two-second stall is played as 0.25 s, and a clock that steps back gives 0. A fixed step is
    // taken as it is, without the limit.
    const double dt = fixedStep > 0.0 ? fixedStep : std::clamp(start - _last, 0.0, kMaxFrameSeconds);
    _last = start;

    IRenderer& renderer = _platform.Renderer();
    _root.Frame(static_cast<float>(dt), _input, renderer.OutputWidth(), renderer.OutputHeight());
    _root.Draw(renderer);
    _lastWorkSeconds = _platform.Seconds() - start;
    _platform.Present();
    // A frame in which the game asks to quit is still counted; one ended by the window closing
    // returned earlier and is not.
    ++_frames;
    return !_root.QuitRequested();
}

uint64_t MainLoop::Run(uint64_t frames, double fixedStep) {
    // _frames runs on across calls, so the limit is relative: after 100 frames, Run(600) stops at
    // 700.
    const uint64_t first = _frames;
    while (frames == 0 || _frames - first < frames) {
        const double start = _platform.Seconds();
        if (!Step(fixedStep)) break;
        // The wait is measured from before Step, so the frame's work is part of the budget. If
        // Step saw input, _lastInput is no earlier than start and the full rate applies at once.
        // Fixed steps do not wait at all.
        if (fixedStep <= 0.0) _platform.WaitForNextFrame(start, FrameBudget(start - _lastInput, _background));
    }
    // Closing saves at once, then hands what was played to the sync folder.
    _root.SaveNow();
    _root.SyncBeforeQuit(kQuitSyncSeconds);
    return _frames - first;
}

}  // namespace rf
