#pragma once

#include "progress/TutorialSteps.h"

namespace rf {

class TutorialContext;

// One group of the tutorial's steps, as the carrier has one class per state:
// it starts its step's part when the step is announced and, while its step
// is the current one, follows that part frame by frame.
class TutorialStepState {
public:
    explicit TutorialStepState(TutorialContext& context) : _c(context) {}
    virtual ~TutorialStepState() = default;
    TutorialStepState(const TutorialStepState&) = delete;
    TutorialStepState& operator=(const TutorialStepState&) = delete;

    // The step was announced (a step may follow itself).
    virtual void Enter(TutorialSteps step) = 0;
    virtual void Update(float /*deltaSeconds*/) {}
    // True when the step pointed again at what opens a popup that never
    // opened.
    virtual bool RecoverStall(float /*deltaSeconds*/) { return false; }
    // The highlighted target went out of reach (its popup closed).
    virtual void TargetLost() {}

protected:
    TutorialContext& _c;
};

}  // namespace rf
