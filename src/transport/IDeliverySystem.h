#pragma once

#include <functional>
#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/BoosterHistoryEntry.h"

namespace rf {

class Porter;
class IDeliveryManPresenter;
class IPorterPresenter;

// The transport half of the economy as the controller, the popups and the
// warehouse view see it: one lift and the delivery men.
class IDeliverySystem {
public:
    // The warehouse's shown income per second is this share of the delivery
    // men's total capacity.
    static constexpr double kDeliveryApsShare = 0.2;

    virtual ~IDeliverySystem() = default;

    // One frame of every carrier: the lift, then the delivery men in order.
    virtual void Update(float deltaTime) = 0;

    // The lift; null until Prepared.
    virtual Porter* GetMainPorter() = 0;
    // In creation order.
    virtual const std::vector<Porter*>& DeliveryManPorters() const = 0;
    // Sum of the delivery men's capacities.
    virtual const LNReactiveProperty& TotalDeliveryCapacity() const = 0;
    // 0.2 x that sum: the rate the warehouse shows.
    virtual const LNReactiveProperty& ShopDeliveryAps() const = 0;
    // The delivery men's views, in the order of their carriers.
    virtual const std::vector<IDeliveryManPresenter*>& DeliveryManPresenters() const = 0;
    virtual IPorterPresenter& MainPorterPresenter() = 0;
    // True once the carriers are built.
    virtual const ReactiveProperty<bool>& Prepared() const = 0;

    // Total delivery capacity after the next delivery man upgrade, counting
    // the man that upgrade hires.
    virtual LargeNumber CalculateNextLevelDeliveryCapacity() = 0;
    // Every delivery man one level up; at a hiring level one more man.
    virtual void UpgradeDeliveryManToNextLevel() = 0;
    virtual void UpgradeMainPorterToNextLevel() = 0;
    // The delivery manager: every delivery man automatic.
    virtual void WarehouseManagerBought() = 0;
    // The lift manager: the lift automatic and started.
    virtual void LiftManagerBought() = 0;
    // The lift's and the delivery men's level-up arrows on the warehouse view.
    virtual void LiftUpdateEnabled(bool enabled) = 0;
    virtual void WarehouseUpdateEnabled(bool enabled) = 0;

    // Runs every carrier through `getLastTimeSkip` offline seconds (the lift
    // without boosters, then each delivery man with the history). The men's
    // settled amounts are already in the cash; their sum goes to onDone at
    // once, replacing the report of any earlier run.
    virtual void DeliverOfflineMoney(int getLastTimeSkip, const std::vector<BoosterHistoryEntry>& boosterHistory,
                                     std::function<void(const LargeNumber&)> onDone) = 0;

    virtual void Dispose() = 0;
};

}  // namespace rf
