#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/INotificationsManager.h"
#include "control/notifications/NotificationChannel.h"
#include "engine/IDesktopNotifier.h"
#include "engine/Scheduler.h"

namespace rf {

// Local notifications on a desktop, where nothing outside the game keeps a
// schedule: the game keeps it. Once a second (on the scheduler it is given,
// which must run on real time: the game's own timers stop while it is in the
// background) every notification whose delivery time has come is shown
// through the notifier, once, and leaves the schedule. Dismissing clears the
// schedule and closes what was shown.
//
// Delivery times are Unix seconds on the process clock.
class LocalNotificationsManager final : public INotificationsManager {
public:
    static constexpr double kCheckSeconds = 1.0;
    // A schedule this long refuses more (CreateNotification yields none).
    static constexpr std::size_t kMaxScheduled = 64;
    // The channel Schedule posts on.
    static constexpr std::string_view kDefaultChannelId = "channel_id";

    LocalNotificationsManager(IDesktopNotifier& notifier, Scheduler& realTimeScheduler);
    ~LocalNotificationsManager() override = default;
    LocalNotificationsManager(const LocalNotificationsManager&) = delete;
    LocalNotificationsManager& operator=(const LocalNotificationsManager&) = delete;

    bool IsInitialized() const override { return true; }
    std::unique_ptr<LocalNotification> CreateNotification() override;
    // Posts on the default channel.
    void Schedule(const LocalNotification& notification) override;
    void DismissAllNotifications() override;

    // Registering an id again replaces the channel.
    void RegisterChannel(const NotificationChannel& channel);
    // Schedules on `channelId`; returns the notification's id, or -1 (and a
    // warning) when no such channel is registered.
    int SendNotification(const LocalNotification& notification, std::string_view channelId);

    // Shows what is due now; the timer runs this.
    void DeliverDue();

    std::size_t ScheduledCount() const { return _scheduled.size(); }
    std::size_t ShownCount() const { return _shown.size(); }

private:
    struct Pending {
        int id;
        LocalNotification notification;
        std::string channelId;
    };

    int Add(const LocalNotification& notification, std::string_view channelId);
    NotificationUrgency UrgencyOf(std::string_view channelId) const;

    IDesktopNotifier& _notifier;
    std::vector<NotificationChannel> _channels;
    std::vector<Pending> _scheduled;
    std::vector<uint64_t> _shown;
    int _nextId = 1;
    TimerHandle _check;
};

}  // namespace rf
