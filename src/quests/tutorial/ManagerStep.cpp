#include "quests/tutorial/ManagerStep.h"

#include <utility>

#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialContext.h"
#include "screens/NavigationSystem.h"
#include "screens/popups/manager/ManagerPopupPresenter.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

namespace {

constexpr int kHireStep = static_cast<int>(TutorialSteps::show_hire_button_arrow);
constexpr int kLiftManagerStep = static_cast<int>(TutorialSteps::show_warehouse_manager_arrow);

}  // namespace

ManagerStep::ManagerStep(TutorialContext& context, ManagerPopupPresenter* popup) : TutorialStepState(context) {
    if (popup == nullptr) return;
    ManagerPopupPresenter::TutorialHooks hooks;
    hooks.showAreaHighlight = [this, popup](Vec3, Node& hireButton) {
        // Only the offer the tutorial pointed at: any other popup opened
        // while the step is elsewhere stays free.
        if (_c.currentStep != kHireStep || !TutorialContext::TutorialRuns()) return;
        // Beside the button: below it the arrow's bounce reached into "HIRE".
        _c.highlighter.Highlight(hireButton, ArrowPosition::right, [popup] { popup->OnHighlightedHireTap(); });
    };
    hooks.endHardTutorial = [this] { _c.tutor.SetIsHardTutorial(false); };
    popup->SetTutorialHooks(std::move(hooks));
}

void ManagerStep::Enter(TutorialSteps step) {
    _hireStalled = 0.0f;
    _repoint = 0.0f;
    if (step == TutorialSteps::show_shop_manager_arrow) {
        HighlightSpot(true);
    } else if (step == TutorialSteps::show_warehouse_manager_arrow) {
        _c.targets.SetReminderShown(TutorialTarget::lift, 0, false, 0.0f);
        HighlightSpot(false);
    }
}

void ManagerStep::HighlightSpot(bool shop) {
    Node* spot = _c.targets.Find(shop ? TutorialTarget::shopManager : TutorialTarget::liftManager);
    if (spot == nullptr) return;
    _lastShop = shop;
    _c.targets.SetShown(shop ? TutorialPiece::shopManager : TutorialPiece::liftManager, true);
    if (_c.PopupOpen()) _c.navigation->ForceCloseCurrentScreen();
    _c.highlighter.ShowIfOffScreen(*spot);
    // The spot's own tap opens the manager popup after the step has moved
    // on, so the popup highlights its hire button.
    // A tap while the cash is short opens the popup unguided; the spot is
    // pointed at again once it closes.
    _c.highlighter.Highlight(*spot, ArrowPosition::left, [this] {
        if (_c.progress.SpotOfferAffordable()) _c.progress.ManagerSpotTapped();
    });
    // In the free phase the arrow only points: the player's taps elsewhere
    // go on working the line, the lift and the delivery men.
    if (!shop) _c.tutor.SetBlocksTaps(false);
}

void ManagerStep::Update(float deltaSeconds) {
    // The lift manager's spot was tapped while the cash was short of his
    // price: once the popup is closed the spot is pointed at again.
    const bool idle = _c.currentStep == kLiftManagerStep && !_c.tutor.IsOpen() && !_c.PopupOpen();
    _repoint = idle ? _repoint + deltaSeconds : 0.0f;
    if (_repoint <= 1.0f) return;
    _repoint = 0.0f;
    HighlightSpot(false);
}

bool ManagerStep::RecoverStall(float deltaSeconds) {
    // The manager popup refused to open (another popup was still moving):
    // the spot is pointed at again.
    const bool stalled =
        _c.currentStep == kHireStep && !_c.tutor.IsOpen() && _c.tutor.IsHardTutorial() && !_c.PopupOpen();
    _hireStalled = stalled ? _hireStalled + deltaSeconds : 0.0f;
    if (_hireStalled <= 1.0f) return false;
    _hireStalled = 0.0f;
    HighlightSpot(_lastShop);
    return true;
}

void ManagerStep::TargetLost() {
    if (_c.currentStep == kHireStep) HighlightSpot(_lastShop);
}

}  // namespace rf
