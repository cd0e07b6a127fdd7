/*
 * Runs the local test-mode ads service through loading, showing, skipping, closing and failing,
 * with all timing driven by scheduler frames. A recording listener turns each callback into a
 * short string, so one comparison checks both the events and their order. A video has to be loaded
 * before it can be shown, showing uses it up, and its end starts the next load. The last fixture
 * puts the rewarded-ads helper on top, to check the states the game receives.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/ads/RewardedAdsHelper.h"
#include "control/ads/TestModeAdsService.h"
#include "engine/Scheduler.h"
#include "engine/TestLogCapture.h"
#include "state/GameConfig.h"

namespace rf {
namespace {

using testing::TestLogCapture;

class RecordingListener final : public IAdsListener {
public:
    void OnAdsReady(std::string_view p) override { calls.push_back("ready " + std::string(p)); }
    void OnAdsDidStart(std::string_view p) override { calls.push_back("start " + std::string(p)); }
    void OnAdsDidFinish(std::string_view p, AdsShowResult r) override {
        // Indexed by the numeric value of the result, so the order of the names has to match the
        // enumerators: value 0 is failed and value 2 is finished.
        const char* names[] = {"failed", "skipped", "finished"};
        calls.push_back(std::string(names[static_cast<int>(r)]) + " " + std::string(p));
    }
    void OnAdsDidError(std::string_view message) override { calls.push_back("error " + std::string(message)); }
    std::vector<std::string> calls;
};

// Load 1 s, video 5 s, skippable after 2 s, driven in 0.1 s frames.
class TestModeAdsServiceTest : public ::testing::Test {
protected:
    TestModeAdsServiceTest() { service.AddListener(&listener); }

    void Frames(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product slightly below a
        // whole number loses no frame. 2.9 s gives about 29.5 and therefore 29 frames.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) scheduler.Advance(0.1);
    }
    void InitializeAndLoad() {
        service.Initialize("1234567", true);
        Frames(1.0);
        ASSERT_TRUE(service.IsReady("rewardedVideo"));
        // Drops the "ready" entry of the first load, so that the lists compared later begin with
        // the show.
        listener.calls.clear();
    }

    // Declared first, so log capture is in place before the service is built.
    TestLogCapture log;
    Scheduler scheduler;
    TestModeAdsService service{scheduler, "rewardedVideo", TestModeAdsOptions{1.0, 5.0, 2.0}};
    RecordingListener listener;
};

TEST_F(TestModeAdsServiceTest, IsReadyForItsPlacementAfterTheLoad) {
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    service.Initialize("1234567", true);
    EXPECT_TRUE(service.IsInitialized());
    // Nine frames leave the one-second load unfinished and the tenth completes it.
    Frames(0.9);
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    Frames(0.1);
    EXPECT_TRUE(service.IsReady("rewardedVideo"));
    EXPECT_FALSE(service.IsReady("otherPlacement"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"ready rewardedVideo"}));
}

TEST_F(TestModeAdsServiceTest, AVideoPlaysToItsEndAndTheNextOneLoads) {
    InitializeAndLoad();
    service.Show("rewardedVideo");
    EXPECT_TRUE(service.IsShowing());
    EXPECT_FALSE(service.IsReady("rewardedVideo")) << "the shown video is used up";
    EXPECT_DOUBLE_EQ(service.SecondsLeft(), 5.0);
    // Skipping is refused at the start and allowed from 2 s on, which here is when 3 s are left.
    EXPECT_FALSE(service.CanSkip());
    Frames(2.0);
    // Twenty steps of 0.1 do not add up to exactly 2 in floating point, hence the tolerance.
    EXPECT_NEAR(service.SecondsLeft(), 3.0, 1e-9);
    EXPECT_TRUE(service.CanSkip());
    // 2.0 + 2.9 is 4.9 s, one frame before the end of the 5 s video.
    Frames(2.9);
    EXPECT_TRUE(service.IsShowing());
    Frames(0.1);
    EXPECT_FALSE(service.IsShowing());
    EXPECT_EQ(service.SecondsLeft(), 0.0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"start rewardedVideo", "finished rewardedVideo"}));
    // The next load began when the video ended, so one more second makes the placement ready
    // without another Initialize.
    Frames(1.0);
    EXPECT_TRUE(service.IsReady("rewardedVideo"));
}

TEST_F(TestModeAdsServiceTest, SkippingWorksOnlyOnceTheVideoIsSkippable) {
    InitializeAndLoad();
    service.Show("rewardedVideo");
    Frames(1.9);
    // A refused skip returns false and leaves the video playing; the frame that reaches 2.0 s
    // makes the same call succeed.
    EXPECT_FALSE(service.Skip());
    EXPECT_TRUE(service.IsShowing());
    Frames(0.1);
    EXPECT_TRUE(service.Skip());
    EXPECT_FALSE(service.IsShowing());
    // Covers the 3 s the video still had to run as well as the 1 s reload, so a late "finished"
    // would appear in the list.
    Frames(10.0);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"start rewardedVideo", "skipped rewardedVideo", "ready rewardedVideo"}))
        << "a skipped video does not finish later";
}

TEST_F(TestModeAdsServiceTest, ClosingEarlyIsASkipAndFailingIsAFailure) {
    InitializeAndLoad();
    service.Show("rewardedVideo");
    Frames(0.5);
    // Close works at 0.5 s, before skipping is allowed, and reports the same result as a skip.
    service.Close();
    // Lets the next video load; without this second the following Show would be an error.
    Frames(1.0);
    service.Show("rewardedVideo");
    service.Fail();
    service.Close();  // nothing is showing any more
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"start rewardedVideo", "skipped rewardedVideo", "ready rewardedVideo",
                                        "start rewardedVideo", "failed rewardedVideo"}));
}

TEST_F(TestModeAdsServiceTest, TheVideoPausesWithGameTime) {
    InitializeAndLoad();
    service.Show("rewardedVideo");
    // A hundred frames of zero length: the countdown follows the scheduler's time and not the
    // number of frames.
    for (int i = 0; i < 100; ++i) scheduler.Advance(0.0);  // the game in the background
    EXPECT_DOUBLE_EQ(service.SecondsLeft(), 5.0);
}

// One way of misusing the service, with the other arguments kept valid so that a single cause is
// tested at a time.
struct BadUse {
    const char* name;
    const char* gameId;
    bool testMode;
    const char* placement;
};

class TestModeAdsBadUse : public TestModeAdsServiceTest, public ::testing::WithParamInterface<BadUse> {};

TEST_P(TestModeAdsBadUse, IsAnErrorToTheListenerAndShowsNothing) {
    const BadUse& c = GetParam();
    service.Initialize(c.gameId, c.testMode);
    Frames(1.0);
    service.Show(c.placement);
    EXPECT_FALSE(service.IsShowing());
    ASSERT_FALSE(listener.calls.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // It looks at the last call because the unknown-placement case first loads normally and
    // records a "ready".
    EXPECT_EQ(listener.calls.back().rfind("error ", 0), 0u) << listener.calls.back();
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TestModeAdsBadUse,
                         ::testing::Values(BadUse{"NoGameId", "", true, "rewardedVideo"},
                                           BadUse{"NotTestMode", "1234567", false, "rewardedVideo"},
                                           BadUse{"UnknownPlacement", "1234567", true, "banner"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TestModeAdsServiceTest, ShowingBeforeTheVideoHasLoadedIsAnError) {
    service.Initialize("1234567", true);
    // No frame has run since Initialize, so the load cannot have finished.
    service.Show("rewardedVideo");
    EXPECT_FALSE(service.IsShowing());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"error placement 'rewardedVideo' is not ready"}));
}

// The booster popup's whole path: the helper over the local service.
class HelperOverTestModeService : public ::testing::Test {
protected:
    HelperOverTestModeService() : before(GameConfig::Current()) {
        GameConfig config = before;
        // Has to equal the placement the service is built with below, otherwise the helper would
        // ask about a placement the service does not know.
        config.adsPlacementId = "rewardedVideo";
        GameConfig::Install(config);
        helper.emplace(service, scheduler);
        states = helper->onAdsChangedState.Subscribe([this](const RewardedVideoAdsState& s) { seen.push_back(s); });
        // Comes after the subscription, so no state can be missed, and starts the helper's
        // readiness poll.
        helper->Initialize();
    }
    ~HelperOverTestModeService() override {
        states.Dispose();
        helper.reset();
        GameConfig::Install(before);
    }
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) scheduler.Advance(0.1);
    }

    TestLogCapture log;
    const GameConfig before;
    Scheduler scheduler;
    // The load time of 1.5 s falls between two one-second polls, which makes the delay between
    // loading and noticing visible.
    TestModeAdsService service{scheduler, "rewardedVideo", TestModeAdsOptions{1.5, 6.0, 3.0}};
    std::optional<RewardedAdsHelper> helper;
    Subscription states;
    std::vector<RewardedVideoAdsState> seen;
};

TEST_F(HelperOverTestModeService, AWatchedVideoIsASuccessAndReadinessFollowsTheService) {
    Frames(1.0);
    EXPECT_FALSE(helper->IsAdsReadyRP().Value());
    Frames(1.0);  // loaded at 1.5 s, seen by the poll at 2 s
    EXPECT_TRUE(helper->IsAdsReadyRP().Value());
    ASSERT_TRUE(helper->IsAdsReady());
    helper->ShowRewardedVideo();
    // Asks the service directly, so the used-up video shows at once and not at the next poll.
    EXPECT_FALSE(helper->IsAdsReady());
    Frames(6.0);
    EXPECT_EQ(seen, (std::vector<RewardedVideoAdsState>{RewardedVideoAdsState::AdsWatchedSuccess}));
}

TEST_F(HelperOverTestModeService, ASkippedVideoIsReportedAsSkipped) {
    Frames(2.0);
    helper->ShowRewardedVideo();
    // Exactly the skippable time of this fixture's options, so the skip is accepted at the
    // boundary.
    Frames(3.0);
    ASSERT_TRUE(service.Skip());
    EXPECT_EQ(seen, (std::vector<RewardedVideoAdsState>{RewardedVideoAdsState::AdsSkipped}));
}

}  // namespace
}  // namespace rf
