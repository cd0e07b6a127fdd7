#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/i18n/Translate.h"

namespace rf {

// A notification's line: its words in the player's language between the
// emoji, which no translation touches.
struct NotificationText {
    std::string_view before;
    Msg words;
    std::string_view after;
    // "<before> <words> <after>" in the language in use (UTF-8).
    std::string Shown() const;
};

// One of the local notifications that call the player back after the app
// went to the background.
struct ReturnNotification {
    int64_t delaySeconds = 0;
    NotificationText title;
    NotificationText body;
};

// The return notifications and their texts.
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
