#pragma once

#include "quests/tutorial/TutorialStepState.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

// A carrier's guided trip: the lift (which then brings the warehouse's
// stock and the delivery men into sight) or the first delivery man. The
// tap sends him, his return moves the chain on.
class GuidedCarrierStep final : public TutorialStepState {
public:
    // `carrier` is TutorialTarget::lift or TutorialTarget::deliveryMan.
    GuidedCarrierStep(TutorialContext& context, TutorialTarget carrier);

    void Enter(TutorialSteps step) override;

private:
    void TripEnded();

    TutorialTarget _carrier;
};

}  // namespace rf
