#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Scheduler.h"
#include "screens/IScreenRoot.h"
#include "screens/IScreenTransitionAnimation.h"

namespace rf {

// The fade-and-scale animation shared by the popups' show and hide
// transitions: the root's canvas group fades to a target opacity while the
// panel scales between two sizes, both over `duration` seconds of game time
// (frames come from the scheduler). The end of the fade ends the transition.
//
// Starting it again while it plays restarts the fade from the current
// opacity; every caller's end callback is still called once, at the end.
class PopupTransition : public IScreenTransitionAnimation {
public:
    static constexpr float kDefaultDuration = 0.3f;

    enum class Ease { OutQuad, OutCubic, InCubic };
    static float Evaluate(Ease ease, float t);

    void PerformAnimation(std::function<void()> onEndCallback) override;
    bool IsPlaying() const override { return _isPlaying; }

    float duration = kDefaultDuration;

protected:
    PopupTransition(IScreenRoot& root, Scheduler& scheduler, float targetAlpha, float scaleFrom, float scaleTo,
                    Ease scaleEase);

private:
    bool Step(double dt);
    void Apply(float t);
    void Finish();

    IScreenRoot& _root;
    IAlphaTarget& _canvasGroup;
    Scheduler& _scheduler;
    const float _targetAlpha;
    const float _scaleFrom;
    const float _scaleTo;
    const Ease _scaleEase;

    bool _isPlaying = false;
    float _alphaFrom = 0.0f;
    double _elapsed = 0.0;
    uint64_t _generation = 0;
    std::vector<std::function<void()>> _onEnd;
    TimerHandle _tween;
};

}  // namespace rf
