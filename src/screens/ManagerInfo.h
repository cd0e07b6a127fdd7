#pragma once

#include <functional>
#include <string>

#include "control/Purchases.h"
#include "screens/ManagerType.h"

namespace rf {

// A manager offer, built by the view that owns the manager's spot and shown
// by the manager popup. Its price and whether it can be paid are the hire's
// quote, asked again whenever the cash moves.
struct ManagerInfo {
    std::function<PurchaseQuote()> quote;  // empty: nothing to pay, and nothing bought
    PurchaseQuote Quote() const { return quote ? quote() : PurchaseQuote::Of({}, true, {}); }
    std::function<void()> onButtonDown;  // the hire action
    std::string description;
    bool isManagerWithMicro = false;  // line managers; not read by the popup
    ManagerType managerType = ManagerType::catwalk;
};

}  // namespace rf
