/*
 * Fades a root and scales its panel on scheduler frames until the duration is used up, then calls
 * the stored end callbacks. PerformAnimation resets the clock and registers Step, which calls
 * Apply on its frames and Finish on the last. A generation number, raised at each start, tells
 * Finish whether a callback began the animation anew.
 */
#include "screens/PopupTransition.h"

#include <algorithm>
#include <utility>

namespace rf {

namespace {
// Frame durations add up in binary fractions; a frame that lands within this
// of the end counts as the end.
constexpr double kEndSlack = 1e-6;
}  // namespace

float PopupTransition::Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Halfway, at t = 0.5, OutQuad gives 0.75, OutCubic 0.875 and InCubic 0.125.
    switch (ease) {
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InCubic:
            return t * t * t;
    }
    return t;
}

PopupTransition::PopupTransition(IScreenRoot& root, Scheduler& scheduler, float targetAlpha, float scaleFrom,
                                 float scaleTo, Ease scaleEase)
    : _root(root),
      _canvasGroup(root.CanvasGroup()),
      _scheduler(scheduler),
      _targetAlpha(targetAlpha),
      _scaleFrom(scaleFrom),
      _scaleTo(scaleTo),
      _scaleEase(scaleEase) {}

void PopupTransition::PerformAnimation(std::function<void()> onEndCallback) {
    _isPlaying = true;
    ++_generation;
    if (onEndCallback) {
        _onEnd.push_back(std::move(onEndCallback));
    }
    _alphaFrom = _canvasGroup.Alpha();
    _elapsed = 0.0;
    // Unlike the opacity, the scale jumps back to its start value on a restart.
    if (IScaleTarget* panel = _root.Panel()) {
        panel->SetScale(_scaleFrom);
    }
    // Without a duration the end callbacks run before this call returns, and a tween left from an
    // earlier start is dropped.
    if (duration <= 0.0f) {
        Apply(1.0f);
        _tween.Dispose();
        Finish();
        return;
    }
    _tween = _scheduler.Step([this](double dt) { return Step(dt); });
}

bool PopupTransition::Step(double dt) {
    _elapsed += dt;
    const bool done = _elapsed + kEndSlack >= static_cast<double>(duration);
    Apply(done ? 1.0f : static_cast<float>(_elapsed / static_cast<double>(duration)));
    if (!done) {
        return true;
    }
    // A callback that starts the transition again gets a tween of its own.
    Finish();
    return false;
}

void PopupTransition::Apply(float t) {
    const float a = Evaluate(Ease::OutQuad, t);
    _canvasGroup.SetAlpha(_alphaFrom + (_targetAlpha - _alphaFrom) * a);
    if (IScaleTarget* panel = _root.Panel()) {
        const float s = Evaluate(_scaleEase, t);
        panel->SetScale(_scaleFrom + (_scaleTo - _scaleFrom) * s);
    }
}

void PopupTransition::Finish() {
    const uint64_t generation = _generation;
    // Emptied before the calls, so a callback that starts the animation again adds to a fresh list
    // and does not disturb this loop.
    auto callbacks = std::exchange(_onEnd, {});
    for (auto& callback : callbacks) {
        callback();
    }
    if (generation == _generation) {
        _isPlaying = false;
    }
}

}  // namespace rf
