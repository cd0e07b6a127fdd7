#pragma once

#include <cstdint>
#include <string_view>

namespace rf {

enum class NotificationUrgency { Low, Normal, Critical };

// A notification as the desktop shows it.
struct DesktopNotification {
    std::string_view title;
    std::string_view body;
    NotificationUrgency urgency = NotificationUrgency::Normal;
};

// Shows and closes desktop notifications. Implemented by the platform
// (libnotify) and by recorders in tests; called on the main thread only.
class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    // `id` names the notification for a later Close. Returns false when it
    // is known that nothing can be shown.
    virtual bool Show(uint64_t id, const DesktopNotification& notification) = 0;
    // Closing one that is gone, or was never shown, is ignored.
    virtual void Close(uint64_t id) = 0;
};

}  // namespace rf
