#pragma once

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"

namespace rf {

// The pool that spawned an object. Opaque to the object: it only keeps it
// while spawned.
using PoolHandle = void*;

// What views, popups and the line system see of one production line.
// Observable results are read-only views owned by the generator.
class IMinerGenerator {
public:
    virtual ~IMinerGenerator() = default;

    virtual void OnSpawned(PoolHandle pool) = 0;
    virtual void OnDespawned() = 0;

    // Amount of the latest payout; every payout notifies.
    virtual const LNReactiveProperty& GetMinedAmount() const = 0;
    virtual const ReactiveProperty<double>& GetCurrentPeriod() const = 0;
    virtual const LNReactiveProperty& GetProfitPerPeriod() const = 0;
    virtual const ReactiveProperty<int>& GetMinerCount() const = 0;
    // Binds the persisted record and restores from it; null is ignored.
    virtual void SetState(CatwalkState* state) = 0;
    virtual bool IsActivated() const = 0;
    virtual const LargeNumber& GetBasePrice() const = 0;
    virtual const ReactiveProperty<bool>& IsOwned() const = 0;
    // Starts a cycle (a tap on the line).
    virtual void Activate() = 0;
    // 0 at the start of a cycle, 1 at its end.
    virtual double GetCurrentMiningProgress() const = 0;
    virtual void SetAutomaticMiner(bool enable) = 0;
    virtual void Own() = 0;
    virtual bool IsAutoMiner() const = 0;
    // How many further workers `price` buys.
    virtual int GetRigCountForPrice(const LargeNumber& price) = 0;
    // Writes the price of raising the worker count to `newCount` into
    // `result` and returns it.
    virtual const LargeNumber& GetPriceForRigCount(LargeNumber& result, int newCount) = 0;
    virtual void IncrementMinerCount(int delta) = 0;
    virtual const ReactiveProperty<bool>& OnChangeActiveState() const = 0;
    virtual const ReactiveProperty<int>& GetUpgradeLevel() const = 0;
    virtual int GetMinerId() const = 0;
    // Income per second at a worker count, without the external profit
    // factors (the period factors are in).
    virtual LargeNumber GetPureAPS(int level) = 0;
    virtual int GetNextMilestoneLevel() const = 0;
    // Profit per cycle at a worker count, without the external profit factors.
    virtual LargeNumber CalculatePurePPPForLevel(int level) = 0;
    virtual bool CanBuyNewLevels() const = 0;
    // The milestone in force now, or null. Lookups record the milestones'
    // places in the list (their `position`), so they are not const.
    virtual const Milestone* GetCurrentMilestone() = 0;
    virtual const Milestone* GetMilestoneForLevel(int level) = 0;
    // Null after Dispose.
    virtual CatwalkState* GetState() const = 0;
};

}  // namespace rf
