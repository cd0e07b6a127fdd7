#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "world/ambient/AmbientRandom.h"

namespace rf {

class SpineAnimation;

// The alligators asleep in the underground: all frozen at the start of their
// action, then every 30 to 119 s one of them, at random, wakes (or, when it
// already woke once, does its action again). The first one wakes on the
// first frame.
class UndergroundPresenter final : public Component {
public:
    static constexpr float kFirstDelay = 30.0f;
    static constexpr int kMinDelay = 30;
    static constexpr int kMaxDelay = 119;

    UndergroundPresenter(std::vector<SpineAnimation*> alligators, std::string actionAnim, AmbientRandom random);

    void Start() override;
    void Update(float dt) override;

    float TimerDelay() const { return _timerDelay; }
    const SpineAnimation* CurrentAlligator() const { return curAlligator; }

private:
    void RollAnimations();

    std::vector<SpineAnimation*> alligators;
    std::string actionAnim;
    AmbientRandom _random;
    float _timer = kFirstDelay;
    float _timerDelay = kFirstDelay;
    SpineAnimation* curAlligator = nullptr;
};

}  // namespace rf
