/*
 * Offers tap reminders for idle manual lines, the resting lift and resting delivery men. Lines are
 * polled on each Update, while the lift and the men are event driven: a rest callback arms a Rest,
 * and UpdateRests then runs its timer while there is stock to carry. HookNewMen has to run after
 * men spawn, since a man without a hook cannot arm his slot.
 */
#include "quests/tutorial/TutorialReminders.h"

#include <algorithm>

#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialContext.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

TutorialReminders::TutorialReminders(TutorialContext& context) : _c(context) {
    _lineIdle.reserve(16);
    _menRest.reserve(8);
    _c.targets.OnCameToRest(TutorialTarget::lift, 0, [this] {
        _liftRest.armed = true;
        _liftRest.timer = 0.0f;
    });
}

bool TutorialReminders::Offered() const {
    return TutorialContext::TutorialRuns() && TutorialProgress::Phase() != 0 && !_c.tutor.IsHardTutorial();
}

void TutorialReminders::HookNewMen() {
    const int count = _c.targets.DeliveryManCount();
    if (count == _hookedMen) return;
    // The slots grow before the hooks are registered, so a callback finds its entry. It captures
    // the index, not a reference, because a later resize may move the elements. With 2 men hooked
    // and 3 present, only index 2 is registered.
    _menRest.resize(static_cast<std::size_t>(count));
    for (int i = _hookedMen; i < count; ++i) {
        _c.targets.OnCameToRest(TutorialTarget::deliveryMan, i, [this, i] {
            _menRest[static_cast<std::size_t>(i)].armed = true;
            _menRest[static_cast<std::size_t>(i)].timer = 0.0f;
        });
    }
    _hookedMen = count;
}

void TutorialReminders::Update(float deltaSeconds) {
    UpdateLines(deltaSeconds);
    UpdateRests(deltaSeconds);
}

void TutorialReminders::UpdateLines(float deltaSeconds) {
    const bool offered = Offered();
    const std::size_t lineCount = _c.lineSystem.GetGenerators().size();
    if (_lineIdle.size() < lineCount) _lineIdle.resize(lineCount, 0.0f);
    for (std::size_t id = 0; id < lineCount; ++id) {
        const IMinerGenerator* line = _c.targets.Line(static_cast<int>(id));
        const bool idle = offered && line != nullptr && line->IsOwned().Value() && !line->IsAutoMiner() &&
                          !line->OnChangeActiveState().Value();
        float& idleFor = _lineIdle[id];
        // One frame that is not idle restarts the count, and the call below then passes false at
        // once. With steps of 0.4 s an idle line reads 0.4, 0.8, then 1.2 and is shown on the
        // third.
        idleFor = idle ? idleFor + deltaSeconds : 0.0f;
        _c.targets.SetReminderShown(TutorialTarget::lineWorker, static_cast<int>(id), idle && idleFor >= kReminderDelay,
                                    idleFor);
    }
}

void TutorialReminders::UpdateRests(float deltaSeconds) {
    // The lift waits for line 0 to hold stock, a delivery man for the
    // warehouse to; a second later the reminder is offered.
    const bool lineStock = _c.LineZeroHoldsStock();
    if (_liftRest.armed) {
        const Porter* lift = _c.delivery.GetMainPorter();
        if (!TutorialContext::TutorialRuns() || lift == nullptr || lift->State().is_auto) {
            _liftRest.armed = false;
        } else if (lineStock) {
            // Time counts only while there is stock and is kept when it runs out: 0.75 s, a pause
            // without stock, then 0.25 s more reaches the delay.
            _liftRest.timer += deltaSeconds;
            if (_liftRest.timer >= kReminderDelay) {
                // Disarmed before the check, so one rest gives one check even if CheckLift
                // declines it; the next rest arms it again.
                _liftRest.armed = false;
                CheckLift();
            }
        }
    }
    const bool warehouseStock = _c.WarehouseHoldsStock();
    // A man spawned since the last HookNewMen has no slot yet, so the smaller count bounds the
    // loop.
    const int men = std::min(_c.targets.DeliveryManCount(), static_cast<int>(_menRest.size()));
    for (int i = 0; i < men; ++i) {
        Rest& rest = _menRest[static_cast<std::size_t>(i)];
        if (!rest.armed) continue;
        const Porter* porter = _c.targets.DeliveryManCarrier(i);
        if (!TutorialContext::TutorialRuns() || porter == nullptr || porter->State().is_auto) {
            rest.armed = false;
        } else if (warehouseStock) {
            rest.timer += deltaSeconds;
            if (rest.timer >= kReminderDelay) {
                rest.armed = false;
                CheckMan(i);
            }
        }
    }
}

// Reads the lift afresh, since it may have left during the wait. Neither stock nor the timer is
// consulted, so a direct call can offer the reminder at once.
void TutorialReminders::CheckLift() {
    const Porter* lift = _c.delivery.GetMainPorter();
    if (lift != nullptr && Offered() && lift->GetStateName() == StateNames::Idle)
        _c.targets.SetReminderShown(TutorialTarget::lift, 0, true, 0.0f);
}

void TutorialReminders::CheckMan(int index) {
    const Porter* porter = _c.targets.DeliveryManCarrier(index);
    if (porter != nullptr && Offered() && porter->GetStateName() == StateNames::Idle)
        _c.targets.SetReminderShown(TutorialTarget::deliveryMan, index, true, 0.0f);
}

}  // namespace rf
