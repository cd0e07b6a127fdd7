/*
 * Stores copies of scheduled notifications in memory, so a reader can see what is pending and how
 * often the list was cleared.
 */
#pragma once

#include <memory>
#include <vector>

#include "control/INotificationsManager.h"

namespace rf {

// Local notifications without a platform: scheduled ones are kept until
// they are dismissed.
class HeadlessNotificationsManager final : public INotificationsManager {
public:
    bool IsInitialized() const override { return true; }
    // The caller owns the new notification; it is pending only once it is passed to Schedule.
    std::unique_ptr<LocalNotification> CreateNotification() override { return std::make_unique<LocalNotification>(); }
    void Schedule(const LocalNotification& notification) override { _scheduled.push_back(notification); }
    void DismissAllNotifications() override {
        _scheduled.clear();
        // Counts calls, also those that found nothing scheduled.
        ++_dismissCount;
    }

    const std::vector<LocalNotification>& Scheduled() const { return _scheduled; }
    int DismissCount() const { return _dismissCount; }

private:
    std::vector<LocalNotification> _scheduled;
    int _dismissCount = 0;
};

}  // namespace rf
