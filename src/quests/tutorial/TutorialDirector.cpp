#include "quests/tutorial/TutorialDirector.h"

#include "progress/TutorialProgress.h"
#include "quests/tutorial/CashWaitHint.h"
#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialReminders.h"
#include "quests/tutorial/TutorialStepState.h"
#include "quests/tutorial/TutorialStepTable.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

TutorialDirector::TutorialDirector(Views views)
    : _highlighter(views.scene, views.tutor, views.navigation, views.drag),
      _context(views.progress, views.data, views.lineSystem, views.delivery, views.tutor, views.targets, _highlighter,
               views.navigation),
      _reminders(std::make_unique<TutorialReminders>(_context)),
      _cashWait(std::make_unique<CashWaitHint>(_context)),
      _table(std::make_unique<TutorialStepTable>(
          _context, *_reminders, TutorialStepTable::Popups{views.unlockPopup, views.linePopup, views.managerPopup})) {
    // The step the controller set before the views existed counts only if it
    // starts a new player's tutorial; anything else is left from a game
    // before this one.
    _step = _context.progress.Step().Subscribe([this](const int& step) {
        if (!_initialStepSeen) {
            _initialStepSeen = true;
            if (step != static_cast<int>(TutorialSteps::unlock_first_line) || !TutorialContext::TutorialRuns()) return;
        }
        OnStep(step);
    });
}

TutorialDirector::~TutorialDirector() {
    _step.Dispose();
    // The views went before this group; only the overlay is left, and it
    // must not call back into a director that is gone.
    _context.tutor.ShowBlockingOverlay();
    _context.tutor.SetIsHardTutorial(false);
    _context.tutor.HideHint();
    _context.tutor.Line().Hide();
}

void TutorialDirector::OnStep(int step) {
    _context.currentStep = step;
    if (step == static_cast<int>(TutorialSteps::none)) return;
    if (step != static_cast<int>(TutorialSteps::tutorial_finished) && !TutorialContext::TutorialRuns()) return;
    if (TutorialStepTable::IsGuided(step)) _context.tutor.SetIsHardTutorial(true);
    ShowStepLine(step);
    if (TutorialStepState* state = _table->StateOf(step)) state->Enter(static_cast<TutorialSteps>(step));
}

void TutorialDirector::ShowStepLine(int step) {
    TutorLine& line = _context.tutor.Line();
    const Msg text = TutorialStepTable::TextOf(step);
    if (text.id == nullptr) {
        line.Hide();
        return;
    }
    line.Show(text);
    // The free phase's lines say their word and go; the guided ones and the
    // pointing ones stay with their step.
    const bool pointing =
        TutorialStepTable::IsGuided(step) || step == static_cast<int>(TutorialSteps::show_warehouse_manager_arrow);
    _lineLeft = pointing ? -1.0f : kFreeLineSeconds;
}

void TutorialDirector::PlaceLine(float deltaSeconds) {
    TutorLine& line = _context.tutor.Line();
    if (!line.IsShown()) return;
    if (_lineLeft >= 0.0f) {
        _lineLeft -= deltaSeconds;
        if (_lineLeft < 0.0f) {
            line.Hide();
            return;
        }
    }
    const Node* target = _context.tutor.IsOpen() ? _highlighter.Target() : nullptr;
    if (target != nullptr) line.SetAtTop(!_highlighter.Reaches(*target, line.Bottom(true), line.Top(true)));
}

void TutorialDirector::ShowLoadedPiecesOnce() {
    const Porter* lift = _context.delivery.GetMainPorter();
    if (_spotsChecked || _context.targets.Find(TutorialTarget::liftManager) == nullptr || lift == nullptr ||
        _context.delivery.DeliveryManPorters().empty())
        return;
    _spotsChecked = true;
    if (!TutorialContext::TutorialRuns()) return;
    _context.targets.SetShown(TutorialPiece::liftManager, lift->State().is_auto);
    _context.targets.SetShown(TutorialPiece::shopManager,
                              _context.delivery.DeliveryManPorters().front()->State().is_auto);
    // The lift's plate and the line's manager come with the step after the
    // lift manager's hire (phase 2); until then his spot stands there with
    // its price.
    const bool liftManagerStepDone = TutorialProgress::Phase() >= 2;
    _context.targets.SetShown(TutorialPiece::liftTab, liftManagerStepDone);
    _context.targets.SetShown(TutorialPiece::lineManager, liftManagerStepDone);
}

void TutorialDirector::Update(float deltaSeconds) {
    if (_context.data.GetCurrentState() == nullptr) return;

    if (_context.DeliveryMenHidden()) _context.targets.SetShown(TutorialPiece::deliveryMen, false);
    _reminders->HookNewMen();
    ShowLoadedPiecesOnce();

    if (TutorialStepState* state = _table->StateOf(_context.currentStep)) state->Update(deltaSeconds);
    _highlighter.Follow();
    // The state again: its update may have moved the chain on.
    TutorialStepState* state = _table->StateOf(_context.currentStep);
    const bool stalled = state != nullptr && state->RecoverStall(deltaSeconds);
    if (!stalled && _highlighter.TargetLost(deltaSeconds) && state != nullptr) state->TargetLost();
    _cashWait->Update();
    _reminders->Update(deltaSeconds);
    PlaceLine(deltaSeconds);
}

}  // namespace rf
