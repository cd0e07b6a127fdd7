/*
 * Entering one of the three steps handled here shows or hides world pieces and, at either end of
 * the free phase, lifts the guided mode.
 */
#include "quests/tutorial/FreePhaseStep.h"

#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialContext.h"
#include "quests/tutorial/TutorialReminders.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

void FreePhaseStep::Enter(TutorialSteps step) {
    switch (step) {
        case TutorialSteps::hard_firstpart_finish:
            _c.tutor.SetIsHardTutorial(false);
            _c.targets.SetShown(TutorialPiece::warehouseTab, true);
            _c.targets.SetShown(TutorialPiece::stockPanel, true);
            break;
        case TutorialSteps::unlock_catwalk_manager:
            _c.targets.SetShown(TutorialPiece::lineManager, true);
            _c.targets.SetShown(TutorialPiece::liftTab, true);
            _reminders.CheckLift();
            break;
        case TutorialSteps::tutorial_finished:
            // Lifted here as well, so finishing doesn't depend on hard_firstpart_finish having
            // been entered.
            _c.tutor.SetIsHardTutorial(false);
            _c.targets.SetReminderShown(TutorialTarget::lift, 0, false, 0.0f);
            break;
        // Other steps change nothing here.
        default:
            break;
    }
}

}  // namespace rf
