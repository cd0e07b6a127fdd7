/*
 * Enter highlights the carrier, the highlighted tap sends him off, and TripEnded, handed to that
 * tap as its callback, reports the trip to the progress.
 */
#include "quests/tutorial/GuidedCarrierStep.h"

#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorialContext.h"

namespace rf {

GuidedCarrierStep::GuidedCarrierStep(TutorialContext& context, TutorialTarget carrier)
    : TutorialStepState(context), _carrier(carrier) {}

void GuidedCarrierStep::Enter(TutorialSteps /*step*/) {
    if (_carrier == TutorialTarget::lift) _c.targets.SetShown(TutorialPiece::lift, true);
    Node* carrier = _c.targets.Find(_carrier);
    if (carrier == nullptr) return;
    // From below: a carrier's load label stands above him.
    _c.highlighter.Highlight(_c.highlighter.ProxyFor(*carrier), ArrowPosition::bottom, [this] {
        _c.highlighter.DropProxies();
        // The callback holds this step, which therefore has to outlive the trip.
        _c.targets.Tap(_carrier, 0, [this] { TripEnded(); });
    });
}

void GuidedCarrierStep::TripEnded() {
    if (_carrier != TutorialTarget::lift) {
        _c.progress.GuidedDeliveryEnded();
        return;
    }
    // Stock and delivery men are shown before the progress hears of the trip, so whatever it
    // starts next finds them in sight.
    _c.targets.SetShown(TutorialPiece::stockPanel, true);
    _c.SetDeliveryMenShown(true);
    _c.progress.GuidedLiftTripEnded();
}

}  // namespace rf
