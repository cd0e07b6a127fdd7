#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/i18n/Translate.h"
#include "progress/TutorialSteps.h"

namespace rf {

class CatwalkUnlockPopup;
class CatwalkUpgradePopup;
class ManagerPopupPresenter;
class TutorialContext;
class TutorialReminders;
class TutorialStepState;

// Which state plays each step. The chain's order is the simulation's
// (TutorialProgress); a step and its second round share one state.
class TutorialStepTable {
public:
    struct Popups {
        CatwalkUnlockPopup* unlock = nullptr;
        CatwalkUpgradePopup* line = nullptr;
        ManagerPopupPresenter* manager = nullptr;
    };

    TutorialStepTable(TutorialContext& context, TutorialReminders& reminders, Popups popups);
    ~TutorialStepTable();
    TutorialStepTable(const TutorialStepTable&) = delete;
    TutorialStepTable& operator=(const TutorialStepTable&) = delete;

    // The state of `step`, or null (none, or a number no step has).
    TutorialStepState* StateOf(int step) const;
    // Steps of the guided phase: the overlay blocks everything but the
    // target.
    static bool IsGuided(int step);
    // The step's line of text: what its object does (empty: none).
    static Msg TextOf(int step);

private:
    std::vector<std::unique_ptr<TutorialStepState>> _states;
};

}  // namespace rf
