#pragma once

#include <functional>
#include <string>

#include "numbers/LargeNumber.h"
#include "screens/ManagerType.h"

namespace rf {

// A manager offer, built by the view that owns the manager's spot and shown
// by the manager popup.
struct ManagerInfo {
    LargeNumber price;
    std::function<void()> onButtonDown;  // the hire action
    std::string description;
    bool isManagerWithMicro = false;  // line managers; not read by the popup
    ManagerType managerType = ManagerType::catwalk;
};

}  // namespace rf
