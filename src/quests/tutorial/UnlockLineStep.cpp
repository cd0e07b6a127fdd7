#include "quests/tutorial/UnlockLineStep.h"

#include "engine/scene/Button.h"
#include "production/MinerGenerator.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialContext.h"
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

UnlockLineStep::UnlockLineStep(TutorialContext& context, CatwalkUnlockPopup* popup) : TutorialStepState(context) {
    if (popup == nullptr) return;
    popup->TutorialHook = [this](Button& actionButton) {
        // Only the first line's purchase is guided; later unlocks keep
        // their popup free.
        if (!TutorialContext::TutorialRuns() || _c.currentStep != static_cast<int>(TutorialSteps::unlock_first_line))
            return;
        _c.highlighter.Highlight(actionButton.GetNode(), ArrowPosition::top, [] {});
    };
}

void UnlockLineStep::Enter(TutorialSteps /*step*/) {
    _pending = true;
    HideWarehousePieces();
}

void UnlockLineStep::HideWarehousePieces() {
    for (const TutorialPiece piece : {TutorialPiece::warehouseTab, TutorialPiece::liftTab, TutorialPiece::shopManager,
                                      TutorialPiece::liftManager, TutorialPiece::stockPanel, TutorialPiece::lift})
        _c.targets.SetShown(piece, false);
    _c.SetDeliveryMenShown(false);
}

void UnlockLineStep::HighlightSign() {
    Node* sign = _c.targets.Find(TutorialTarget::unlockSign);
    if (sign == nullptr) return;
    _pending = false;
    // The sign opens the unlock popup, whose buy button is highlighted next;
    // the purchase itself moves the chain on.
    _c.highlighter.Highlight(*sign, ArrowPosition::top, [] {});
    _waiting = true;
    _waitTime = 0.0f;
}

void UnlockLineStep::Update(float deltaSeconds) {
    if (_pending) HighlightSign();
    const MinerGenerator* lineZero = _c.LineZero();
    if (!_waiting || lineZero == nullptr) return;
    _waitTime += deltaSeconds;
    if (lineZero->IsOwned().Value()) {
        _waiting = false;
        _c.progress.FirstLineBought();
    } else if (!_c.tutor.IsOpen() && !_c.PopupOpen() && _waitTime > 1.0f) {
        // The popup was left without buying: point at the sign again.
        HighlightSign();
    }
}

}  // namespace rf
