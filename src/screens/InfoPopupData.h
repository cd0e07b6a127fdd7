#pragma once

#include <functional>
#include <string>

namespace rf {

// What the info popup shows.
struct InfoPopupData {
    std::string title;
    std::string description;
    std::function<void()> onButtonDown;  // kept for the caller; the popup does not run it
};

}  // namespace rf
