#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rf {

// One of the local notifications that call the player back after the app
// went to the background.
struct ReturnNotification {
    int64_t delaySeconds = 0;
    std::string_view title;
    std::string_view body;
};

// The return notifications and their texts (UTF-8).
class ReturnNotifications {
public:
    static constexpr std::string_view smallIcon = "small_icon";
    static constexpr std::string_view largeIcon = "large_icon";

    // Asleep minions (60 s) when some manager is missing, collected money
    // (1 h) when all are hired; then always the new line (22 h) and the
    // crocodile (26 h). In that order.
    static std::span<const ReturnNotification> For(bool hasAllManagers);
};

}  // namespace rf
