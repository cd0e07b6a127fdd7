#pragma once

#include "control/notifications/LocalNotificationsManager.h"

namespace rf {

// Registers the game's notification channel and can post a test
// notification.
class NotificationHelper {
public:
    static constexpr int kTestMessageDelaySeconds = 15;

    explicit NotificationHelper(LocalNotificationsManager& manager) : _manager(manager) {}

    // The channel "channel_id": "Default Channel", "Generic notifications",
    // high importance.
    void Initialize();
    // "Offline Earnings", 15 seconds from now on "channel_id". Returns its id.
    int SendTestMessage();

private:
    LocalNotificationsManager& _manager;
};

}  // namespace rf
