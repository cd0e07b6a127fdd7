#pragma once

#include <functional>

#include "engine/Reactive.h"

namespace rf {

// How fast game time runs against real time, and the frame rate the main
// loop aims for. The loop scales every real frame duration by TimeScale
// before the scheduler and the systems see it, so a scale of 0 freezes the
// game (timers included) while the app is in the background.
class FrameTime {
public:
    float TimeScale() const { return _timeScale; }
    // Negative or non-finite scales count as 0.
    void SetTimeScale(float scale);

    // Frames per second the loop aims for; 0 or less means as fast as it can.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond);
    // Seconds one frame should last at the target rate; 0 when unlimited.
    double TargetFrameSeconds() const;

    // The game-time duration of a real frame of `realSeconds`.
    float ScaledDelta(float realSeconds) const;

private:
    float _timeScale = 1.0f;
    int _targetFrameRate = 0;
};

// The platform's background and foreground notifications. `Pause` carries
// true when the app goes to the background and false when it comes back;
// repeated notifications of the same state are dropped, so every false
// follows a true.
class AppLifecycle {
public:
    void NotifyPause(bool paused);
    bool IsPaused() const { return _paused; }
    const Subject<bool>& Pause() const { return _pause; }

private:
    Subject<bool> _pause;
    bool _paused = false;
};

}  // namespace rf
