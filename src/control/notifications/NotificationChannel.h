#pragma once

#include <string>

namespace rf {

// A notification channel as the platform registers it. Importance follows
// the usual scale: 1 min, 2 low, 3 default, 4 high, 5 max.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

}  // namespace rf
