/*
 * Answers the questions the tutorial's steps ask about the running game, reading the state afresh
 * on each call. Parts that don't exist yet give a plain no or null, so steps can ask at any time
 * and wait.
 */
#include "quests/tutorial/TutorialContext.h"

#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "screens/NavigationSystem.h"
#include "state/CatwalkState.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

bool TutorialContext::TutorialRuns() {
    return !TutorialProgress::IsFinished();
}

bool TutorialContext::PopupOpen() const {
    return navigation != nullptr && navigation->Top() != nullptr;
}

MinerGenerator* TutorialContext::LineZero() const {
    const auto& generators = lineSystem.GetGenerators();
    // Still owned by the line system; callers only borrow the pointer.
    return generators.empty() ? nullptr : generators.front().get();
}

bool TutorialContext::LineZeroHoldsStock() const {
    const MinerGenerator* line = LineZero();
    // A coefficient of zero means no stock, so nothing else of the amount is looked at.
    return line != nullptr && line->GetState() != nullptr && line->GetState()->Money().coefficient != 0.0;
}

bool TutorialContext::WarehouseHoldsStock() const {
    const GameState* state = data.GetCurrentState();
    const DeliveryState* warehouse = state != nullptr ? state->DeliveryState.get() : nullptr;
    return warehouse != nullptr && warehouse->Money().coefficient != 0.0;
}

void TutorialContext::SetDeliveryMenShown(bool shown) {
    // Remembered because the director hides the men again each frame while it is set, which covers
    // those spawned later.
    _menHidden = !shown;
    targets.SetShown(TutorialPiece::deliveryMen, shown);
}

}  // namespace rf
