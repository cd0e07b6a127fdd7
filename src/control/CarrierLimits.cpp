/*
 * Compares what the lift and the delivery men can move per second with the income reaching them.
 * The lift is worked out first, because its result decides how much arrives at the warehouse.
 */
#include "control/CarrierLimits.h"

#include <algorithm>

#include "production/MinerSystem.h"
#include "state/GlobalConstant.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// A full load takes 1 ÷ 0.25 seconds to load and as long to unload.
constexpr double kFullLoadSeconds = 4.0;
// Delivery men load for a second at the warehouse, one stop from the rocket.
constexpr double kDeliveryLoadSeconds = 1.0;
constexpr double kWarehouseStops = 1.0;

CarrierLimit Limit(const LargeNumber& carried, const LargeNumber& arriving) {
    CarrierLimit limit;
    limit.carriedPerSecond = carried;
    if (carried < arriving) limit.heldBackPerSecond = arriving - carried;
    return limit;
}

}  // namespace

CarrierLimits CarrierLimits::Of(const MinerSystem& lines, IDeliverySystem& delivery, bool manualLinesWork) {
    CarrierLimits limits;
    const Porter* lift = delivery.GetMainPorter();
    // Without a moving lift both limits stay zero, so neither reports holding income back.
    if (lift == nullptr || lift->MovementSpeed() <= 0.0f) return limits;
    int deepest = 0;
    LargeNumber income = lines.IdleApsSum().Value();
    for (const auto& line : lines.GetGenerators()) {
        if (!line->IsOwned().Value()) continue;
        deepest = std::max(deepest, line->GetMinerId() + 1);
        if (manualLinesWork && !line->IsAutoMiner()) income = LargeNumber::AddNonAlloc(income, income, line->GetAps());
    }

    // With line id 2 the deepest, three stops down, and a speed of 0.5, the trip takes 8 + 6 / 0.5
    // = 20 seconds.
    const double trip = 2.0 * kFullLoadSeconds + 2.0 * deepest / static_cast<double>(lift->MovementSpeed());
    limits.lift = Limit(lift->Capacity().Value() / trip, income);

    LargeNumber menCarry;
    for (const Porter* man : delivery.DeliveryManPorters()) {
        if (man->MovementSpeed() <= 0.0f) continue;
        const double round = kDeliveryLoadSeconds + 2.0 * kWarehouseStops / static_cast<double>(man->MovementSpeed()) +
                             GlobalConstant::deliveryManUploadDuration;
        menCarry = menCarry + man->Capacity().Value() / round;
    }
    // The warehouse is measured against the smaller flow: a lift moving 80 of an income of 100
    // passes on 80, one that keeps up passes on the full 100.
    const LargeNumber& brought = limits.lift.Limits() ? limits.lift.carriedPerSecond : income;
    limits.warehouse = Limit(menCarry, brought);
    return limits;
}

}  // namespace rf
