/*
 * Applies income and spending to the player's cash and edits the lists of records one game owns.
 * Income is added under a cap, then offered to the rocket progress, which takes it only while the
 * current quest is past the last one before the rocket. Spending through DecrementAmount stops at
 * zero. Disposing drops the quest record too, so later income no longer counts toward the rocket.
 */
#include "state/GameState.h"

#include <algorithm>
#include <stdexcept>

namespace rf {

namespace {
// Every quest after this one is a rocket stage.
constexpr int kLastQuestBeforeRocket = static_cast<int>(QuestType::unlock_line_2_1x);

// a + b, held at the largest amount a save may carry.
LargeNumber SumWithinLimit(const LargeNumber& a, const LargeNumber& b) {
    // Only a magnitude above the limit is cut: 10000 passes unchanged, 10001 becomes 999.999999 at
    // magnitude 10000.
    const LargeNumber sum = a + b;
    if (sum.magnitude <= GameState::kMaxMagnitude) return sum;
    return LargeNumber::Raw(999.999999, GameState::kMaxMagnitude);
}
}  // namespace

void GameState::IncrementMoney(const LargeNumber& amount) {
    playerMoney.SetValue(SumWithinLimit(playerMoney.Value(), amount));
    // The rocket gets the full amount even when the cash was held at its limit.
    CheckToIncrementBuildRocketProgress(amount);
}

void GameState::DecrementAmount(const LargeNumber& amount) {
    // Spending 7 out of 5 leaves zero, not -2; spending exactly everything takes this branch too.
    if (amount >= playerMoney.Value()) {
        playerMoney.SetValueAndForceNotify(LargeNumber{});
    } else {
        playerMoney.SetValue(playerMoney.Value() - amount);
    }
}

void GameState::DecrementAmountTimes(const LargeNumber& amount, int64_t times) {
    playerMoney.SetValue(AfterDecrements(playerMoney.Value(), amount, times));
}

void GameState::CheckToIncrementBuildRocketProgress(const LargeNumber& amount) {
    // Relies on the numeric order of QuestType: a quest numbered after unlock_line_2_1x counts as
    // a rocket stage. Without a quest nothing is added.
    if (questState && static_cast<int>(questState->questType) > kLastQuestBeforeRocket) {
        buildRocketProgress.SetValue(SumWithinLimit(buildRocketProgress.Value(), amount));
    }
}

std::unique_ptr<FiniteBooster> GameState::RemoveBooster(const FiniteBooster& booster) {
    // Matched by address, so a different booster with equal contents is not removed.
    const auto it = std::find_if(finiteBoosters.begin(), finiteBoosters.end(),
                                 [&](const std::unique_ptr<FiniteBooster>& b) { return b.get() == &booster; });
    if (it == finiteBoosters.end()) {
        return nullptr;
    }
    // Ownership must leave the slot before the erase, which would otherwise destroy the booster.
    std::unique_ptr<FiniteBooster> removed = std::move(*it);
    finiteBoosters.erase(it);
    return removed;
}

void GameState::AdsBoosterStopped(int64_t l) {
    adsBoosterTimeLeft.SetValue(l);
    adsCounter = 0;
}

PorterState& GameState::CreateNewDeliveryManState() {
    if (!deliveryManStates || deliveryManStates->empty()) {
        throw std::logic_error("CreateNewDeliveryManState: there is no delivery man to copy");
    }
    // Refers to the record, not to its slot in the list, so growing the list does not disturb it.
    const PorterState& last = *deliveryManStates->back();
    auto created = std::make_unique<PorterState>();
    created->isDeliveryMan = true;
    // Wraps rather than overflowing on an absurd stored id.
    created->id = static_cast<int32_t>(static_cast<uint32_t>(last.id) + 1u);
    created->is_auto = last.is_auto;
    created->porterLevel = last.porterLevel;
    deliveryManStates->push_back(std::move(created));
    return *deliveryManStates->back();
}

void GameState::Dispose() {
    porterState.reset();
    questState.reset();
    if (catwalkStates) {
        catwalkStates->clear();
        catwalkStates.reset();
    }
    if (deliveryManStates) {
        deliveryManStates->clear();
        deliveryManStates.reset();
    }
}

}  // namespace rf
