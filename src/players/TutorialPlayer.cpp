/*
 * Plays the guided opening by answering each tutorial step after a delay, then hands over to
 * greedy play. The subscription restarts the delay at each announced step, and Act decides what
 * the frame is for: greedy play, waiting for the guided line cycle, or the free phase and the
 * arrow. FollowArrow does what the step asks and reports it to TutorialProgress, which moves the
 * chain on. _answered keeps one arrow from being answered twice.
 */
#include "players/TutorialPlayer.h"

#include "control/GameSession.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "transport/DeliverySystem.h"

namespace rf {

namespace {

constexpr int Step(TutorialSteps step) {
    return static_cast<int>(step);
}

}  // namespace

TutorialPlayer::TutorialPlayer(GameSession& game, double reactionSeconds)
    : GreedyPlayer(game), _reactionSeconds(reactionSeconds) {
    // Every announcement is a new arrow, also a repeat of the same step.
    _step = _game.Tutorial().Step().Subscribe([this](const int&) {
        // The reaction time counts from here, and clearing _answered lets FollowArrow act on the
        // new step.
        _shownAt = _game.GameTime();
        _answered = false;
    });
}

void TutorialPlayer::Act() {
    if (TutorialProgress::IsFinished()) {
        // The test for a negative value keeps a time already set by FreePhase. A tutorial that is
        // finished but not at this step leaves the time negative.
        if (_finishedAt < 0.0 && _game.Tutorial().IsAt(TutorialSteps::tutorial_finished))
            _finishedAt = _game.GameTime();
        GreedyPlayer::Act();
        return;
    }
    TutorialProgress& tutorial = _game.Tutorial();
    if (_guidedCycleRuns) {
        const MinerGenerator* line = _game.Lines().FindGenerator(0);
        // The end of the line's cycle is found by polling here, unlike the lift and the delivery,
        // which report through callbacks. Until then the player does nothing else.
        if (line != nullptr && line->IsActivated()) return;
        _guidedCycleRuns = false;
        tutorial.GuidedLineCycleEnded();
        return;
    }
    const int step = tutorial.CurrentStep();
    if (TutorialProgress::Phase() >= 1) FreePhase(step);
    // An arrow shown at 10.0 with a reaction time of 1.0 is answered in the first frame at 11.0 or
    // later. An answer that fails leaves _answered false and is tried again in the next frame.
    if (!_answered && _game.GameTime() - _shownAt >= _reactionSeconds) FollowArrow(step);
}

void TutorialPlayer::FollowArrow(int step) {
    TutorialProgress& tutorial = _game.Tutorial();
    switch (static_cast<TutorialSteps>(step)) {
        case TutorialSteps::unlock_first_line:
            if (Buy(Kind::UnlockLine, 0)) {
                // Set before the report, because the report can announce the next step, whose
                // subscriber clears _answered. Set afterwards, it would mark the new arrow as
                // answered and the player would stall; the other cases keep the same order.
                _answered = true;
                tutorial.FirstLineBought();
            }
            break;
        case TutorialSteps::activate_first_line_3x:
        case TutorialSteps::activate_first_line_v2:
            if (_game.TapLine(0)) {
                _answered = true;
                _guidedCycleRuns = true;
            }
            break;
        case TutorialSteps::activate_elevator:
        case TutorialSteps::activate_elevator_v2:
            _answered = true;
            // The callback captures this player, so the player must still exist when the trip
            // ends.
            _game.Delivery().TapLift([this] { _game.Tutorial().GuidedLiftTripEnded(); });
            break;
        case TutorialSteps::activate_courier:
        case TutorialSteps::activate_courier_v2:
            // With no delivery man spawned yet the step stays unanswered, so the next frame looks
            // again.
            if (_game.DeliveryManViews().Spawned().empty()) break;
            _answered = true;
            if (Porter* man = _game.DeliveryManViews().Spawned().front()->GetPorter())
                _game.Delivery().TapDeliveryMan(*man, [this] { _game.Tutorial().GuidedDeliveryEnded(); });
            break;
        case TutorialSteps::show_upgradebutton_arrow:
            if (Buy(Kind::Worker, 0)) {
                _answered = true;
                tutorial.GuidedLineUpgradeBought();
            }
            break;
        case TutorialSteps::show_close_upgrade_popup_arrow:
            _answered = true;
            tutorial.UpgradePopupClosed();
            break;
        case TutorialSteps::show_shop_manager_arrow:
        case TutorialSteps::show_warehouse_manager_arrow:
            _answered = true;
            // Both managers share the hire button step that follows, so the choice is remembered
            // here for that case.
            _shopManagerPointed = step == Step(TutorialSteps::show_shop_manager_arrow);
            tutorial.ManagerSpotTapped();
            break;
        case TutorialSteps::show_hire_button_arrow:
            if (_shopManagerPointed && Buy(Kind::ShopManager, -1)) {
                _answered = true;
                tutorial.ShopManagerHiredInTutorial();
            } else if (!_shopManagerPointed && Buy(Kind::LiftManager, -1)) {
                _answered = true;
                tutorial.LiftManagerHiredInTutorial();
            }
            break;
        default:
            // No arrow: the free phase's steps.
            _answered = true;
            break;
    }
}

void TutorialPlayer::FreePhase(int step) {
    // The manager arrows and their popup come first.
    if (step == Step(TutorialSteps::show_shop_manager_arrow) ||
        step == Step(TutorialSteps::show_warehouse_manager_arrow) ||
        step == Step(TutorialSteps::show_hire_button_arrow))
        return;
    // This runs in each free-phase frame without waiting for the reaction time, which applies to
    // arrows alone.
    Tap();
    // The first line shows its manager once the lift's is hired.
    if ((step == Step(TutorialSteps::unlock_catwalk_manager) || step == Step(TutorialSteps::none)) &&
        Buy(Kind::LineManager, 0)) {
        _game.Tutorial().LineManagerHired();
        // The tutorial's end is dated at the hire itself; Act later sees a time that is not
        // negative and leaves it.
        _finishedAt = _game.GameTime();
    }
}

}  // namespace rf
