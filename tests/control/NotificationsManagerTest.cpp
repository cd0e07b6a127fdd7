/*
 * Checks when desktop notifications are delivered, closed and dropped by driving
 * LocalNotificationsManager with a fake clock and a hand-advanced scheduler, over a notifier that
 * records calls instead of showing anything. A test schedules a notification at a Unix time, lets
 * seconds pass through Wait, then reads the recorder's lists. The clock decides whether a
 * notification is due, but delivery happens only when the real-time scheduler advances, so the two
 * move together unless a test wants them apart. The last fixture puts the same manager behind a
 * GameController, whose pause schedules notifications and whose resume dismisses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestNames.h"
#include "control/ControllerFixture.h"
#include "control/ReturnNotifications.h"
#include "control/notifications/LocalNotificationsManager.h"
#include "control/notifications/NotificationHelper.h"
#include "engine/TestLogCapture.h"

namespace rf::test {
namespace {

class RecordingNotifier final : public IDesktopNotifier {
public:
    // Title and body are copied into strings so a record stays readable after Show has returned.
    struct Shown {
        uint64_t id;
        std::string title;
        std::string body;
        NotificationUrgency urgency;
    };
    // The call is recorded before it is answered, so `shown` counts attempts, including those
    // refused with canShow false.
    bool Show(uint64_t id, const DesktopNotification& n) override {
        shown.push_back({id, std::string(n.title), std::string(n.body), n.urgency});
        return canShow;
    }
    void Close(uint64_t id) override { closed.push_back(id); }

    std::vector<std::string> Titles() const {
        std::vector<std::string> t;
        for (const auto& s : shown) t.push_back(s.title);
        return t;
    }

    bool canShow = true;
    std::vector<Shown> shown;
    std::vector<uint64_t> closed;
};

// The manager on its own real-time scheduler, over a fake clock.
class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() { Clock::Install(&clock); }
    // Runs before the members are destroyed, so the global clock pointer is cleared while `clock`
    // still exists.
    ~LocalNotificationsTest() override { Clock::Install(nullptr); }

    // `seconds` of real time: the clock and the scheduler move together.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock goes first so that callbacks run by this step see the new second; a
            // notification due in 60 s then appears on the 60th step, not the 61st.
            clock.Advance(1);
            realTime.Advance(1.0);
        }
    }
    void ScheduleIn(int64_t seconds, const std::string& title) {
        auto n = manager.CreateNotification();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(n, nullptr);
        n->title = title;
        n->body = title + " body";
        n->deliveryTimeUnix = clock.UnixNow() + seconds;
        manager.Schedule(*n);
    }

    FakeClock clock{1'700'000'000};
    Scheduler realTime;
    RecordingNotifier notifier;
    // Declared last because it is built from the notifier and the scheduler; reverse destruction
    // also ends it before them.
    LocalNotificationsManager manager{notifier, realTime};
};

TEST_F(LocalNotificationsTest, ANotificationIsShownOnceWhenItsTimeHasComeAndNotBefore) {
    EXPECT_TRUE(manager.IsInitialized());
    ScheduleIn(60, "asleep");
    ScheduleIn(120, "later");
    Wait(59);
    EXPECT_TRUE(notifier.shown.empty());
    Wait(1);
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{"asleep"}));
    EXPECT_EQ(notifier.shown[0].body, "asleep body");
    // 59 s more makes 119, one short of the second one's 120, so a repeat of the first would be
    // the only thing to show up here.
    Wait(59);
    EXPECT_EQ(notifier.shown.size(), 1u) << "shown once";
    Wait(1);
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{"asleep", "later"}));
    EXPECT_EQ(manager.ScheduledCount(), 0u);
    EXPECT_NE(notifier.shown[0].id, notifier.shown[1].id);
}

TEST_F(LocalNotificationsTest, NotificationsOverdueAfterASleepAreAllShownInScheduleOrder) {
    ScheduleIn(120, "second");
    ScheduleIn(60, "first-due");
    // Only the clock jumps, so nothing is delivered until the scheduler runs in Wait. By then both
    // are overdue, and the one scheduled first comes first although it was due 60 s later.
    clock.Advance(100000);  // the machine slept
    Wait(1);
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{"second", "first-due"}));
}

TEST_F(LocalNotificationsTest, ComingBackClearsTheScheduleAndClosesWhatWasShown) {
    ScheduleIn(10, "shown");
    ScheduleIn(100, "pending");
    Wait(10);
    ASSERT_EQ(notifier.shown.size(), 1u);
    manager.DismissAllNotifications();
    EXPECT_EQ(notifier.closed, (std::vector<uint64_t>{notifier.shown[0].id}));
    EXPECT_EQ(manager.ScheduledCount(), 0u);
    // Runs to second 210, well past the pending one's due time of 100.
    Wait(200);
    EXPECT_EQ(notifier.shown.size(), 1u) << "a dismissed notification never shows";
    manager.DismissAllNotifications();
    EXPECT_EQ(notifier.closed.size(), 1u) << "each shown one is closed once";
}

TEST_F(LocalNotificationsTest, ANotificationTheDesktopCouldNotShowIsNotRetriedNorClosed) {
    notifier.canShow = false;
    ScheduleIn(5, "nowhere");
    // Five seconds beyond the due time, in which a retry would add a second record.
    Wait(10);
    EXPECT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(manager.ScheduledCount(), 0u);
    manager.DismissAllNotifications();
    EXPECT_TRUE(notifier.closed.empty());
}

TEST_F(LocalNotificationsTest, TheScheduleIsBounded) {
    // Fills every slot; CreateNotification answers null at the limit, and dismissing frees the
    // slots again.
    for (std::size_t i = 0; i < LocalNotificationsManager::kMaxScheduled; ++i) ScheduleIn(1000, "n");
    EXPECT_EQ(manager.CreateNotification(), nullptr);
    manager.DismissAllNotifications();
    EXPECT_NE(manager.CreateNotification(), nullptr);
}

TEST_F(LocalNotificationsTest, TheTestMessageIsPostedOnTheGameChannelFifteenSecondsLater) {
    NotificationHelper helper(manager);
    rf::testing::TestLogCapture log;
    EXPECT_EQ(helper.SendTestMessage(), -1) << "no channel registered yet";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    helper.Initialize();
    const int id = helper.SendTestMessage();
    EXPECT_GT(id, 0);
    Wait(14);
    EXPECT_TRUE(notifier.shown.empty());
    Wait(1);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].id, static_cast<uint64_t>(id));
    EXPECT_EQ(notifier.shown[0].title, "Offline Earnings");
    EXPECT_EQ(notifier.shown[0].body, "You have mined a lot of Bitcoins!\nCome back and claim!");
    EXPECT_EQ(notifier.shown[0].urgency, NotificationUrgency::Normal) << "high importance, not critical";
}

struct UrgencyCase {
    int importance;
    NotificationUrgency urgency;
};

class ChannelUrgency : public LocalNotificationsTest, public ::testing::WithParamInterface<UrgencyCase> {};

TEST_P(ChannelUrgency, FollowsTheChannelsImportance) {
    manager.RegisterChannel({"c", "C", "", GetParam().importance});
    LocalNotification n;
    // Due at once, so the first scheduler second delivers it.
    n.deliveryTimeUnix = clock.UnixNow();
    ASSERT_GT(manager.SendNotification(n, "c"), 0);
    Wait(1);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].urgency, GetParam().urgency);
}

INSTANTIATE_TEST_SUITE_P(Importance, ChannelUrgency,
                         ::testing::Values(UrgencyCase{1, NotificationUrgency::Low},
                                           UrgencyCase{2, NotificationUrgency::Low},
                                           UrgencyCase{3, NotificationUrgency::Normal},
                                           UrgencyCase{4, NotificationUrgency::Normal},
                                           UrgencyCase{5, NotificationUrgency::Critical}),
                         [](const auto& p) { return "Importance" + testing::NumberName(p.param.importance); });

// The game controller's return notifications through the manager.
class ReturnNotificationsDeliveryTest : public ControllerFixture {
protected:
    ReturnNotificationsDeliveryTest() {
        FinishLoading();
        controller = std::make_unique<GameController>(scheduler, frameTime, random);
        controller->Construct(*playerData, miner, delivery, scenes, navigation, local);
    }
    // The controller belongs to the base fixture and would outlive `local`, a member of this
    // class, so it is destroyed here first.
    ~ReturnNotificationsDeliveryTest() override { controller.reset(); }
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1);
            realTime.Advance(1.0);
            scheduler.Advance(0.0);  // the game's own time stands still
        }
    }

    Scheduler realTime;
    RecordingNotifier notifier;
    LocalNotificationsManager local{notifier, realTime};
};

TEST_F(ReturnNotificationsDeliveryTest, DueWhileAwayTheyShowAndComingBackClosesThem) {
    controller->OnApplicationPause(true);
    EXPECT_EQ(local.ScheduledCount(), 3u);
    Wait(59);
    EXPECT_TRUE(notifier.shown.empty());
    Wait(1);
    const auto expected = ReturnNotifications::For(false);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, expected[0].title.Shown());
    EXPECT_EQ(notifier.shown[0].body, expected[0].body.Shown());

    controller->OnApplicationPause(false);
    EXPECT_EQ(notifier.closed, (std::vector<uint64_t>{notifier.shown[0].id}));
    EXPECT_EQ(local.ScheduledCount(), 0u);
    // 100000 s is about 27.8 h, beyond the later reminder's 26 h (93600 s).
    Wait(100000);
    EXPECT_EQ(notifier.shown.size(), 1u) << "the 22 h and 26 h ones were dismissed";
}

}  // namespace
}  // namespace rf::test
