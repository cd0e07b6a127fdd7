#pragma once

#include "quests/tutorial/TutorialStepState.h"

namespace rf {

class TutorialReminders;

// The steps without a highlight: the end of the guided phase (the
// warehouse's pieces come into sight), line 0's manager offered, the end.
class FreePhaseStep final : public TutorialStepState {
public:
    FreePhaseStep(TutorialContext& context, TutorialReminders& reminders)
        : TutorialStepState(context), _reminders(reminders) {}

    void Enter(TutorialSteps step) override;

private:
    TutorialReminders& _reminders;
};

}  // namespace rf
