/*
 * Keeps a group of skeletons frozen and sets one going whenever a timer runs out. Start freezes
 * them; Update draws the next delay and calls RollAnimations, which reads a skeleton's time scale
 * to tell whether it has woken before.
 */
#include "world/ambient/UndergroundPresenter.h"

#include <algorithm>

#include "engine/scene/SpineAnimation.h"

namespace rf {

UndergroundPresenter::UndergroundPresenter(std::vector<SpineAnimation*> alligators_, std::string actionAnim_,
                                           AmbientRandom random)
    : alligators(std::move(alligators_)), actionAnim(std::move(actionAnim_)), _random(std::move(random)) {}

void UndergroundPresenter::Start() {
    for (SpineAnimation* alligator : alligators) {
        alligator->SetAnimation(0, actionAnim, false);
        alligator->SetTimeScale(0.0f);
    }
}

void UndergroundPresenter::Update(float dt) {
    _timer += dt;
    // Both values begin at 30, so the first Update gets through at once.
    if (_timer < _timerDelay) return;
    _timer = 0.0f;
    _timerDelay = static_cast<float>(_random ? _random(kMinDelay, kMaxDelay) : kMinDelay);
    RollAnimations();
}

void UndergroundPresenter::RollAnimations() {
    if (alligators.empty()) return;
    const int last = static_cast<int>(alligators.size()) - 1;
    const int pick = std::clamp(_random ? _random(0, last) : 0, 0, last);
    curAlligator = alligators[static_cast<std::size_t>(pick)];
    // A time scale of 0 means it never woke: the action set in Start only has to be let run.
    // Otherwise another run is queued.
    if (curAlligator->TimeScale() == 0.0f) {
        curAlligator->SetTimeScale(1.0f);
    } else {
        curAlligator->AddAnimation(0, actionAnim, false, 0.0f);
    }
}

}  // namespace rf
