#pragma once

#include "quests/tutorial/TutorialStepState.h"

namespace rf {

class CatwalkUnlockPopup;

// The first step: everything but line 0 is out of sight, its unlock sign is
// pointed at, then the buy button of the popup it opens; the purchase moves
// the chain on.
class UnlockLineStep final : public TutorialStepState {
public:
    UnlockLineStep(TutorialContext& context, CatwalkUnlockPopup* popup);

    void Enter(TutorialSteps step) override;
    void Update(float deltaSeconds) override;
    void TargetLost() override { HighlightSign(); }

private:
    void HighlightSign();
    void HideWarehousePieces();

    // The sign shows a frame after the step, once line 0's view has it.
    bool _pending = false;
    bool _waiting = false;
    float _waitTime = 0.0f;
};

}  // namespace rf
