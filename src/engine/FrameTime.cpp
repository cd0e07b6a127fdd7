/*
 * Sanitises the time scale and frame rate settings, and passes on changes of the pause state.
 */
#include "engine/FrameTime.h"

#include <cmath>

namespace rf {

void FrameTime::SetTimeScale(float scale) {
    _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void FrameTime::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0;
}

double FrameTime::TargetFrameSeconds() const {
    // A target of 50 gives 0.02 seconds.
    return _targetFrameRate > 0 ? 1.0 / static_cast<double>(_targetFrameRate) : 0.0;
}

float FrameTime::ScaledDelta(float realSeconds) const {
    if (!std::isfinite(realSeconds) || realSeconds <= 0.0f) {
        return 0.0f;
    }
    return realSeconds * _timeScale;
}

void AppLifecycle::NotifyPause(bool paused) {
    if (paused == _paused) {
        return;
    }
    // Stored before subscribers are told, so IsPaused already agrees with the value they receive.
    _paused = paused;
    _pause.OnNext(paused);
}

}  // namespace rf
