/*
 * Leads the player from the line's upgrade button through the popup's buy button to its close
 * control. Enter points at the first; the hook set in the constructor takes over when the popup
 * calls it, and TargetLost picks the chain up when a highlighted target goes away.
 */
#include "quests/tutorial/LineUpgradeStep.h"

#include "engine/scene/Button.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialContext.h"
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

namespace {

constexpr int kUpgradeStep = static_cast<int>(TutorialSteps::show_upgradebutton_arrow);
constexpr int kCloseStep = static_cast<int>(TutorialSteps::show_close_upgrade_popup_arrow);

}  // namespace

LineUpgradeStep::LineUpgradeStep(TutorialContext& context, CatwalkUpgradePopup* popup) : TutorialStepState(context) {
    if (popup == nullptr) return;
    popup->TutorialHook = [this](Button& upgradeButton, Node& cancelButton) {
        // Outside phase 0 or this step the popup works unguided.
        if (TutorialProgress::Phase() != 0 || _c.currentStep != kUpgradeStep) return;
        // Kept as a pointer because the reactions run after the hook has returned.
        Node* cancel = &cancelButton;
        // Beside the buy button and above the close control: the rows'
        // labels, the price and the title keep their words readable.
        _c.highlighter.Highlight(upgradeButton.GetNode(), ArrowPosition::right, [this, cancel] {
            _c.progress.GuidedLineUpgradeBought();
            // Enter does nothing for the close step, so its highlight is set here, once the
            // purchase is reported.
            _c.highlighter.Highlight(*cancel, ArrowPosition::top, [this] { _c.progress.UpgradePopupClosed(); });
        });
    };
}

void LineUpgradeStep::Enter(TutorialSteps step) {
    if (step == TutorialSteps::show_upgradebutton_arrow) HighlightUpgradeButton();
}

void LineUpgradeStep::HighlightUpgradeButton() {
    // The reaction is empty because the popup's hook carries the chain on.
    if (Node* button = _c.targets.Find(TutorialTarget::lineUpgradeButton))
        _c.highlighter.Highlight(*button, ArrowPosition::top, [] {});
}

void LineUpgradeStep::TargetLost() {
    if (_c.currentStep == kUpgradeStep) {
        // Nothing is bought yet, so the guidance starts over from the line's button.
        HighlightUpgradeButton();
    } else if (_c.currentStep == kCloseStep) {
        // Closed some other way: as good as the close control.
        _c.highlighter.Forget();
        _c.tutor.Close();
        _c.progress.UpgradePopupClosed();
    }
}

}  // namespace rf
