#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rf {

// A local notification being filled before it is scheduled.
struct LocalNotification {
    std::string title;
    std::string body;
    std::string smallIcon;
    std::string largeIcon;
    int64_t deliveryTimeUnix = 0;  // UTC
};

// The platform's local notifications.
class INotificationsManager {
public:
    virtual ~INotificationsManager() = default;
    virtual bool IsInitialized() const = 0;
    // May yield none; the caller then skips that notification.
    virtual std::unique_ptr<LocalNotification> CreateNotification() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void DismissAllNotifications() = 0;
};

}  // namespace rf
