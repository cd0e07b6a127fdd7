/*
 * Registers the default channel and schedules a test notification on it; Initialize has to run
 * first, because SendNotification drops whatever names an unregistered channel.
 */
#include "control/notifications/NotificationHelper.h"

#include <string>

#include "engine/Clock.h"

namespace rf {

namespace {
// The channel the return notifications are posted on, too.
const std::string kChannelId{LocalNotificationsManager::kDefaultChannelId};
}  // namespace

void NotificationHelper::Initialize() {
    // UrgencyOf turns importance 4 into Normal urgency.
    _manager.RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 4});
}

int NotificationHelper::SendTestMessage() {
    LocalNotification n;
    n.title = "Offline Earnings";
    n.body = "You have mined a lot of Bitcoins!\nCome back and claim!";
    n.deliveryTimeUnix = Clock::UnixNow() + kTestMessageDelaySeconds;
    return _manager.SendNotification(n, kChannelId);
}

}  // namespace rf
