/*
 * Turns a live GameState, with its optional sub-records and wrapped values, into plain numbers and
 * texts. Take drives the pass: it overwrites the fields one after another, sending porters through
 * Copy and large amounts through Amount, which also counts the ones that are not finite. Since
 * Take overwrites instead of appending, the same snapshot can serve save after save.
 */
#include "state/SaveSnapshot.h"

#include <cmath>

#include "state/GameState.h"

namespace rf {

namespace {
// The static is built on the first call and lives on, so the returned reference stays valid and a
// game without a lift record builds no new PorterState per save.
const PorterState& DefaultPorter() {
    static const PorterState porter;
    return porter;
}
}  // namespace

LargeNumber SaveSnapshot::Amount(const LargeNumber& n) {
    // Counted, not mended: the value goes on unchanged, so the copy can still hold an infinity or
    // a NaN when the document is written.
    if (!std::isfinite(n.coefficient)) ++nonFiniteAmounts;
    return n;
}

void SaveSnapshot::Copy(const PorterState& from, Porter& to) {
    to.porterMoney = Amount(from.porterMoney.Value());
    to.porterLevel = from.porterLevel;
    to.isDeliveryMan = from.isDeliveryMan;
    to.progressDistance = from.progressDistance.Value();
    to.zeroLN = Amount(from.zeroLN);
    to.is_auto = from.is_auto;
    to.startTimeDelay = from.startTimeDelay;
    to.id = from.id;
    to.simulatedTime = from.simulatedTime.Value();
    to.offlineCapacitor = Amount(from.offlineCapacitor);
}

void SaveSnapshot::Take(const GameState& g) {
    // Amount just adds to this count, so a reused snapshot would otherwise carry over the last
    // one.
    nonFiniteAmounts = 0;
    gameKey.assign(g.gameKey);
    playerMoney = Amount(g.playerMoney.Value());
    buildRocketProgress = Amount(g.buildRocketProgress.Value());
    Copy(g.porterState ? *g.porterState : DefaultPorter(), porterState);

    // Resizing keeps the old entries, so each field of a Line must be assigned below; one left out
    // would keep its value from the previous save.
    catwalkStates.resize(g.catwalkStates ? g.catwalkStates->size() : 0);
    for (std::size_t i = 0; i < catwalkStates.size(); ++i) {
        // The list may be null, its entries may not.
        const CatwalkState& from = *(*g.catwalkStates)[i];
        Line& to = catwalkStates[i];
        to.catwalkMoney = Amount(from.catwalkMoney.Value());
        to.upgradeLevel = from.upgradeLevel;
        to.levelCount = from.levelCount;
        to.started_at = from.started_at;
        to.is_auto = from.is_auto;
        to.id = from.id;
        to.is_active = from.is_active;
        to.prestige = Amount(from.prestige);
        to.lastSaveTime = from.lastSaveTime;
        to.zeroLN = Amount(from.zeroLN);
    }

    deliveryManStates.resize(g.deliveryManStates ? g.deliveryManStates->size() : 0);
    for (std::size_t i = 0; i < deliveryManStates.size(); ++i) Copy(*(*g.deliveryManStates)[i], deliveryManStates[i]);

    static const DeliveryState kNoWarehouse;
    const DeliveryState& warehouse = g.DeliveryState ? *g.DeliveryState : kNoWarehouse;
    warehousMoney = Amount(warehouse.warehousMoney.Value());
    warehouseZeroLN = Amount(warehouse.zeroLN);
    file_updated_time = g.file_updated_time;

    finiteBoosters.resize(g.finiteBoosters.size());
    for (std::size_t i = 0; i < finiteBoosters.size(); ++i) {
        const FiniteBooster& from = *g.finiteBoosters[i];
        Booster& to = finiteBoosters[i];
        to.id = from.id;
        to.coof = from.coof;
        to.startTime = from.startTime;
        to.duration = from.duration;
        to.cost = from.cost;
        to.count = from.count;
        // assign writes into the text's existing buffer when that is large enough.
        to.description.assign(from.description);
        to.timeLeft = from.timeLeft.Value();
    }

    zeroLN = Amount(g.zeroLN);
    static const QuestState kNoQuest;
    const QuestState& quest = g.questState ? *g.questState : kNoQuest;
    questState.targetAmount = quest.targetAmount;
    questState.currentAmount = quest.currentAmount;
    questState.isLnTarget = quest.isLnTarget;
    questState.lnTargetAmount = Amount(quest.lnTargetAmount);
    questState.lnCurrentAmount = Amount(quest.lnCurrentAmount);
    questState.questType = static_cast<int32_t>(quest.questType);
    lineUpgradeCounter = g.lineUpgradeCounter;
    liftUpgradeCounter = g.liftUpgradeCounter;
    shopUpgradeCounter = g.shopUpgradeCounter;
    rocketStageCount = g.rocketStageCount;
}

SaveSnapshot SaveSnapshot::Of(const GameState& state) {
    SaveSnapshot snapshot;
    snapshot.Take(state);
    return snapshot;
}

}  // namespace rf
