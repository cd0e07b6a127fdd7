/*
 * Holds notifications in memory until their delivery time, then hands them to the desktop
 * notifier. Schedule and SendNotification both append through Add, and a repeating timer runs
 * DeliverDue, which takes due entries out of _scheduled and puts the ids that were shown into
 * _shown. DismissAllNotifications empties both lists. A channel decides only the urgency, which is
 * looked up at delivery rather than at scheduling.
 */
#include "control/notifications/LocalNotificationsManager.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace rf {

LocalNotificationsManager::LocalNotificationsManager(IDesktopNotifier& notifier, Scheduler& realTimeScheduler)
    : _notifier(notifier) {
    _scheduled.reserve(kMaxScheduled);
    _check = realTimeScheduler.Interval(kCheckSeconds, [this] { DeliverDue(); });
}

std::unique_ptr<LocalNotification> LocalNotificationsManager::CreateNotification() {
    // The object handed out does not count towards the limit until it is scheduled, so Add checks
    // the limit again.
    if (_scheduled.size() >= kMaxScheduled) {
        return nullptr;
    }
    return std::make_unique<LocalNotification>();
}

void LocalNotificationsManager::Schedule(const LocalNotification& notification) {
    // The channel is not checked here: if it was never registered, the notification is still
    // delivered, with Normal urgency.
    Add(notification, kDefaultChannelId);
}

int LocalNotificationsManager::SendNotification(const LocalNotification& notification, std::string_view channelId) {
    const bool known = std::any_of(_channels.begin(), _channels.end(),
                                   [channelId](const NotificationChannel& c) { return c.id == channelId; });
    if (!known) {
        Log::Warning("notification channel '" + std::string(channelId) + "' is not registered; notification dropped");
        return -1;
    }
    return Add(notification, channelId);
}

int LocalNotificationsManager::Add(const LocalNotification& notification, std::string_view channelId) {
    if (_scheduled.size() >= kMaxScheduled) {
        Log::Warning("too many notifications scheduled; notification dropped");
        return -1;
    }
    const int id = _nextId++;
    _scheduled.push_back({id, notification, std::string(channelId)});
    return id;
}

void LocalNotificationsManager::RegisterChannel(const NotificationChannel& channel) {
    for (auto& c : _channels) {
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    }
    _channels.push_back(channel);
}

NotificationUrgency LocalNotificationsManager::UrgencyOf(std::string_view channelId) const {
    for (const auto& c : _channels) {
        if (c.id == channelId) {
            // Importance 3 and 4 both come out as Normal; 1 and 2 give Low, 5 gives Critical.
            return c.importance >= 5   ? NotificationUrgency::Critical
                   : c.importance <= 2 ? NotificationUrgency::Low
                                       : NotificationUrgency::Normal;
        }
    }
    return NotificationUrgency::Normal;
}

void LocalNotificationsManager::DeliverDue() {
    if (_scheduled.empty()) {
        return;
    }
    const int64_t now = Clock::UnixNow();
    // In order of scheduling; a notification is handed over once, whether
    // or not the desktop could show it.
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        // A delivery time equal to now is due, and one already in the past goes out at the next
        // check.
        if (it->notification.deliveryTimeUnix > now) {
            ++it;
            continue;
        }
        // This holds views of the title and body, so the entry must stay in the list until Show
        // has returned.
        const DesktopNotification shown{it->notification.title, it->notification.body, UrgencyOf(it->channelId)};
        const auto id = static_cast<uint64_t>(it->id);
        if (_notifier.Show(id, shown)) {
            _shown.push_back(id);
        }
        // erase returns the entry after the removed one, so the loop must not advance again.
        it = _scheduled.erase(it);
    }
}

void LocalNotificationsManager::DismissAllNotifications() {
    _scheduled.clear();
    for (uint64_t id : _shown) {
        _notifier.Close(id);
    }
    _shown.clear();
}

}  // namespace rf
