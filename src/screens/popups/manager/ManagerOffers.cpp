/*
 * Fills a ManagerInfo for a line, the lift or the shop by pairing a quote function with a hire
 * function on the same purchases. Nothing is priced or bought while the offer is built: both
 * happen when the functions are called, so a quote can change between calls.
 */
#include "screens/popups/manager/ManagerOffers.h"

#include <utility>

#include "control/Purchases.h"
#include "state/GlobalConstant.h"

namespace rf {

ManagerInfo ManagerOffers::ForLine(Purchases& purchases, IMinerGenerator& line, std::function<void()> onHired) {
    ManagerInfo info;
    info.quote = [&purchases, &line] { return purchases.QuoteLineManager(line); };
    info.description = GlobalConstant::catwalk_manager_description;
    // Set for line managers only; the other two offers leave the default of ManagerInfo.
    info.isManagerWithMicro = true;
    info.managerType = ManagerType::catwalk;
    info.onButtonDown = [&purchases, &line, onHired = std::move(onHired)] {
        // The hire stands first in the condition, so it is carried out even when `onHired` is
        // empty. With a result other than Bought, `onHired` is not called.
        if (purchases.HireLineManager(line) == PurchaseResult::Bought && onHired) onHired();
    };
    return info;
}

ManagerInfo ManagerOffers::ForLift(Purchases& purchases, std::function<void()> onHired) {
    ManagerInfo info;
    info.quote = [&purchases] { return purchases.QuoteLiftManager(); };
    info.description = GlobalConstant::warehouse_manager_description;
    info.managerType = ManagerType::lift;
    info.onButtonDown = [&purchases, onHired = std::move(onHired)] {
        if (purchases.HireLiftManager() == PurchaseResult::Bought && onHired) onHired();
    };
    return info;
}

ManagerInfo ManagerOffers::ForShop(Purchases& purchases, std::function<void()> onHired) {
    ManagerInfo info;
    // The shop type stands for the warehouse manager in the purchases, while the lift offer is the
    // one that uses `warehouse_manager_description`.
    info.quote = [&purchases] { return purchases.QuoteWarehouseManager(); };
    info.description = GlobalConstant::shop_manager_description;
    info.managerType = ManagerType::shop;
    info.onButtonDown = [&purchases, onHired = std::move(onHired)] {
        if (purchases.HireWarehouseManager() == PurchaseResult::Bought && onHired) onHired();
    };
    return info;
}

}  // namespace rf
