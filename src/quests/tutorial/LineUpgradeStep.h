#pragma once

#include "quests/tutorial/TutorialStepState.h"

namespace rf {

class CatwalkUpgradePopup;

// Line 0's first upgrade: its upgrade button, the popup's buy button, then
// the popup's close control.
class LineUpgradeStep final : public TutorialStepState {
public:
    LineUpgradeStep(TutorialContext& context, CatwalkUpgradePopup* popup);

    void Enter(TutorialSteps step) override;
    void TargetLost() override;

private:
    void HighlightUpgradeButton();
};

}  // namespace rf
