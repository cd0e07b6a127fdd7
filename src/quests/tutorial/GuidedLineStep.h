#pragma once

#include "quests/tutorial/TutorialStepState.h"

namespace rf {

// Line 0's guided cycles: its worker is pointed at, the tap starts the
// line, and the cycle's end moves the chain on (three times, then once
// more after the upgrade).
class GuidedLineStep final : public TutorialStepState {
public:
    using TutorialStepState::TutorialStepState;

    void Enter(TutorialSteps step) override;
    void Update(float deltaSeconds) override;

private:
    void HighlightWorker();

    bool _waiting = false;
    bool _sawRunning = false;
    float _waitTime = 0.0f;
};

}  // namespace rf
