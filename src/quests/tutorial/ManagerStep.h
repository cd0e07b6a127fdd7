#pragma once

#include "quests/tutorial/TutorialStepState.h"

namespace rf {

class ManagerPopupPresenter;

// The transport managers' steps: the delivery manager's spot (guided), the
// hire button of the popup it opens, later the lift manager's spot.
class ManagerStep final : public TutorialStepState {
public:
    ManagerStep(TutorialContext& context, ManagerPopupPresenter* popup);

    void Enter(TutorialSteps step) override;
    void Update(float deltaSeconds) override;
    bool RecoverStall(float deltaSeconds) override;
    void TargetLost() override;

private:
    void HighlightSpot(bool shop);

    bool _lastShop = true;
    float _hireStalled = 0.0f;
    float _repoint = 0.0f;
};

}  // namespace rf
