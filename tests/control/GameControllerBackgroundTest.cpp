/*
 * Checks what the controller does when the application leaves and comes back: which notifications
 * it schedules, how it freezes game time, and how the absence is settled and delivered. Pausing
 * stores the leave time; resuming turns the time away into a settlement, whose signal leads to an
 * offline delivery and possibly a welcome-back offer. Most tests start a loaded game, let GoAway
 * play the absence and read the doubles. Delivery also needs the carriers to be prepared, so tests
 * set that signal before or after the settlement.
 */
#include <string>
#include <vector>

#include "ControllerFixture.h"

namespace rf::test {
namespace {

// The code points of a UTF-8 text, so that the expected texts below do not
// depend on how this file or the code under test spells them.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow, and each of those adds six bits.
        // F0 9F 8C 8E has three: 0, then 1F, then 1F<<6 | 0C = 7CC, then 7CC<<6 | 0E = 1F30E. The
        // text must be well-formed UTF-8, as the continuation bytes are not checked.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// ASCII text between the given leading and trailing code points.
std::vector<char32_t> Text(std::vector<char32_t> lead, const char* ascii, std::vector<char32_t> tail) {
    std::vector<char32_t> out = std::move(lead);
    // One char becomes one code point, which holds for ASCII only; anything beyond it belongs in
    // `lead` or `tail`.
    for (const char* p = ascii; *p; ++p) out.push_back(static_cast<char32_t>(*p));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

const std::vector<char32_t> kHeyBoss = Text({0x1F30E}, " Hey Boss! ", {0xE10D});
const std::vector<char32_t> kAsleep = Text({0x1F634}, " Minions fell asleep. Hire managers to automate your business! ",
                                           {0x1F477, 0x200D, 0x2640, 0xFE0F});
const std::vector<char32_t> kCollected = Text({0x1F4B0}, " We've collected a lot of money for you! ", {0x1F911});
const std::vector<char32_t> kNewLine = Text({0x1F9A0}, " New line unlocked! ", {0x1F513});
const std::vector<char32_t> kClaim = Text({0x1F911}, " Claim money and build the rocket! ", {0x1F4B0});
const std::vector<char32_t> kCrocodile = Text({0x1F40A}, " Crocodile attacked your minions! ", {0x1F198});
const std::vector<char32_t> kComeBack = Text({0x1F3C3, 0x1F3FB}, " Come back and save them! ", {0xE107});

// A notification as it should be scheduled, with `delay` in seconds after the moment the player
// left.
struct Expected {
    int64_t delay;
    std::vector<char32_t> title;
    std::vector<char32_t> body;
};

class GameControllerBackgroundTest : public ControllerFixture {
protected:
    // The one frame lets the controller do its first-frame work, so that a test sees the effects
    // of the pause alone.
    void StartGame() {
        FinishLoading();
        Build();
        Frame();
    }
    // Only the wall clock moves; no frame runs and no timer fires. Whatever a test sees straight
    // after this call therefore happened inside the two pause calls.
    void GoAway(int64_t seconds) {
        controller->OnApplicationPause(true);
        clock.Advance(seconds);
        controller->OnApplicationPause(false);
    }
};

class ReturnNotificationTest : public GameControllerBackgroundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReturnNotificationTest, GoingToTheBackgroundSchedulesTheReturnNotifications) {
    const bool allManagers = GetParam();
    StartGame();
    if (allManagers) HireAllManagers();
    const int64_t leftAt = clock.UnixNow();
    controller->OnApplicationPause(true);

    // The managers decide the first entry alone: an hour (3600 s) when all are hired, a minute (60
    // s) when one is missing. The others follow after 22 hours (79200 s) and 26 hours (93600 s) in
    // both cases.
    const std::vector<Expected> expected = {
        allManagers ? Expected{3600, kHeyBoss, kCollected} : Expected{60, kHeyBoss, kAsleep},
        {79200, kNewLine, kClaim},
        {93600, kCrocodile, kComeBack},
    };
    // Fatal on a mismatch, because the loop below indexes `scheduled` by the expected count.
    ASSERT_EQ(notifications.scheduled.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LocalNotification& n = notifications.scheduled[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(n.deliveryTimeUnix, leftAt + expected[i].delay);
        EXPECT_EQ(CodePoints(n.title), expected[i].title);
        EXPECT_EQ(CodePoints(n.body), expected[i].body);
        EXPECT_EQ(n.smallIcon, "small_icon");
        EXPECT_EQ(n.largeIcon, "large_icon");
    }
    // Leaving must not dismiss anything, or it could remove what it has just scheduled; the
    // dismissal belongs to the return.
    EXPECT_EQ(notifications.dismissals, 0);

    clock.Advance(120);
    controller->OnApplicationPause(false);
    EXPECT_EQ(notifications.dismissals, 1);
}

INSTANTIATE_TEST_SUITE_P(Managers, ReturnNotificationTest, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "AllHired" : "SomeMissing"); });

TEST_F(GameControllerBackgroundTest, ANotificationTheManagerCannotCreateIsSkipped) {
    StartGame();
    // Refuses the first creation after the start. The other two must still be scheduled in their
    // usual order, with no gap and no null access.
    notifications.refused = {0};
    controller->OnApplicationPause(true);
    ASSERT_EQ(notifications.scheduled.size(), 2u);
    EXPECT_EQ(CodePoints(notifications.scheduled[0].title), kNewLine);
    EXPECT_EQ(CodePoints(notifications.scheduled[1].title), kCrocodile);
}

TEST_F(GameControllerBackgroundTest, AnUninitialisedManagerIsNotAskedToDismiss) {
    StartGame();
    notifications.initialized = false;
    GoAway(100);
    EXPECT_EQ(notifications.dismissals, 0);
}

TEST_F(GameControllerBackgroundTest, TheBackgroundFreezesGameTimeAndTheReturnSettlesTheTimeAway) {
    StartGame();
    const int64_t leftAt = clock.UnixNow();
    controller->OnApplicationPause(true);
    EXPECT_EQ(frameTime.TimeScale(), 0.0f);
    // The leave time goes into the preferences at the pause itself, while the settlement waits for
    // the return.
    EXPECT_EQ(PrefsHelper::GetLeaveTime(), leftAt);
    EXPECT_TRUE(miner.settlements.empty());

    clock.Advance(2700);
    controller->OnApplicationPause(false);
    EXPECT_EQ(frameTime.TimeScale(), 1.0f);
    ASSERT_EQ(miner.settlements.size(), 1u);
    // The first number is the time away, the second the moment of leaving, so 2700 comes with
    // `leftAt` and not with the time of the return.
    EXPECT_EQ(miner.settlements[0], std::make_pair(2700, static_cast<int>(leftAt)));
}

TEST_F(GameControllerBackgroundTest, TheLifecycleStreamDrivesThePause) {
    StartGame();
    AppLifecycle lifecycle;
    controller->ListenTo(lifecycle);
    lifecycle.NotifyPause(true);
    EXPECT_EQ(frameTime.TimeScale(), 0.0f);
    clock.Advance(30);
    lifecycle.NotifyPause(false);
    // Passed on, this repeat would settle the same absence twice and make the count below two.
    lifecycle.NotifyPause(false);  // repeated: dropped
    EXPECT_EQ(frameTime.TimeScale(), 1.0f);
    EXPECT_EQ(miner.settlements.size(), 1u);
}

TEST_F(GameControllerBackgroundTest, ANewGameWithoutOfflineTimeDeliversNothing) {
    // The carriers are ready from the start, so it is the lack of a settlement that keeps the list
    // of runs empty.
    delivery.prepared.SetValue(true);
    StartGame();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(delivery.runs.empty());
}

TEST_F(GameControllerBackgroundTest, TheStartUpSettlementIsDeliveredOnceTheCarriersArePrepared) {
    miner.lastTimeSkip = 500;
    // Raised before the controller exists, so the controller has to take in the property's current
    // value and cannot rely on a later notification.
    miner.offlineResult.SetValueAndForceNotify(true);  // settled before the first frame
    StartGame();
    EXPECT_TRUE(delivery.runs.empty()) << "carriers not built yet";
    // The delivery starts inside this notification; no further frame is needed.
    delivery.prepared.SetValue(true);
    ASSERT_EQ(delivery.runs.size(), 1u);
    EXPECT_EQ(delivery.runs[0].secondsAway, 500);
    EXPECT_TRUE(controller->NeedSave());
}

TEST_F(GameControllerBackgroundTest, AfterFortyFiveMinutesWithManagersTheWelcomeBackOpensOneFrameLater) {
    delivery.prepared.SetValue(true);
    delivery.offlineTotal = LargeNumber(4.5, 2);
    // The fake calls onDone twice for one run. The second frame at the end shows that the repeat
    // opens no second offer.
    delivery.reportTwice = true;
    StartGame();
    // Set by hand, because the fake does not work the condition out from the time away.
    miner.welcomeBackAvailable = true;
    GoAway(2700);

    ASSERT_EQ(delivery.runs.size(), 1u);
    EXPECT_EQ(delivery.runs[0].secondsAway, 2700);
    EXPECT_TRUE(controller->NeedSave());
    EXPECT_TRUE(navigation.welcomeBacks.empty()) << "opens one frame later";
    Frame();
    ASSERT_EQ(navigation.welcomeBacks.size(), 1u);
    EXPECT_EQ(navigation.welcomeBacks[0].minedOffline, LargeNumber(4.5, 2));
    EXPECT_EQ(navigation.welcomeBacks[0].timeSpent, 2700);
    Frame();
    EXPECT_EQ(navigation.welcomeBacks.size(), 1u);
}

TEST_F(GameControllerBackgroundTest, WithoutTheWelcomeBackConditionTheMoneyIsSettledButNoOfferOpens) {
    delivery.prepared.SetValue(true);
    StartGame();
    miner.welcomeBackAvailable = false;
    GoAway(50);
    EXPECT_EQ(delivery.runs.size(), 1u);
    EXPECT_TRUE(controller->NeedSave());
    // Two frames, since an offer would open one frame after the return and a check made earlier
    // would prove nothing.
    Frame();
    Frame();
    EXPECT_TRUE(navigation.welcomeBacks.empty());
}

TEST_F(GameControllerBackgroundTest, EveryReturnDeliversItsOwnTime) {
    delivery.prepared.SetValue(true);
    StartGame();
    GoAway(100);
    GoAway(200);
    ASSERT_EQ(delivery.runs.size(), 2u);
    // The second absence counts from its own leave time: 200, not 300.
    EXPECT_EQ(delivery.runs[0].secondsAway, 100);
    EXPECT_EQ(delivery.runs[1].secondsAway, 200);
}

TEST_F(GameControllerBackgroundTest, TheOfflineRunGetsTheBoosterHistoryOfTheAbsence) {
    delivery.prepared.SetValue(true);
    StartGame();
    // An ads booster with 1800 s left when the player leaves for an hour.
    controller->AddBoosterToState(2.0f, 7200, true);
    // No frame runs in these 5400 s, so the remaining 7200 - 5400 = 1800 s must come from the wall
    // clock and not from booster ticks.
    clock.Advance(5400);
    GoAway(3600);
    ASSERT_EQ(delivery.runs.size(), 1u);
    ASSERT_EQ(delivery.runs[0].history.size(), 1u);
    EXPECT_FLOAT_EQ(delivery.runs[0].history[0].coof, 2.0f);
    // The entry holds the time left at departure. It is not reduced by the absence, although 3600
    // s is longer than the booster had left.
    EXPECT_EQ(delivery.runs[0].history[0].timeLeft, 1800);
}

TEST_F(GameControllerBackgroundTest, AReturnBeforeTheGameIsLoadedLeavesTheTimeToTheStartUpSettlement) {
    // A leave time 400 s back gives the return something to settle, so the empty list below comes
    // from the game not being loaded.
    PrefsHelper::SaveLeaveTime(static_cast<int>(clock.UnixNow() - 400));
    Build();
    controller->OnApplicationPause(false);
    EXPECT_TRUE(miner.settlements.empty());
}

}  // namespace
}  // namespace rf::test
