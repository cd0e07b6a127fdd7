/*
 * Checks how the rewarded-ads helper turns an ads service into a readiness value and a stream of
 * outcomes. The fixture installs its own settings, builds the helper over a fake service and
 * collects the states it emits. Initialize registers the helper as a listener and starts a
 * one-second readiness poll on the scheduler; results then come back through the listener
 * callbacks. Disposing or destroying the helper ends the listening and the poll.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/ads/RewardedAdsHelper.h"
#include "engine/Scheduler.h"
#include "engine/TestLogCapture.h"
#include "state/GameConfig.h"

namespace rf {
namespace {

using testing::TestLogCapture;

// The ads service as the helper sees it, with readiness in the test's hands.
class FakeAdsService final : public IAdsService {
public:
    void AddListener(IAdsListener* l) override { listeners.push_back(l); }
    void RemoveListener(IAdsListener* l) override { std::erase(listeners, l); }
    void Initialize(std::string_view id, bool test) override { initializations.push_back({std::string(id), test}); }
    bool IsReady(std::string_view placement) const override {
        // Counts the calls, which is how the tests see whether the poll is running. The counter is
        // mutable because this method is const.
        ++readyQueries;
        return ready && placement == readyPlacement;
    }
    void Show(std::string_view placement) override { shown.emplace_back(placement); }

    void Finish(AdsShowResult r) {
        // Walks over a copy of the list, so a listener may remove itself during the callback. The
        // placement passed is not the helper's own, so the outcome tests also show that the helper
        // reports a result whatever placement it names.
        for (auto* l : std::vector<IAdsListener*>(listeners)) l->OnAdsDidFinish("someOtherPlacement", r);
    }

    struct Init {
        std::string gameId;
        bool testMode;
    };
    std::vector<IAdsListener*> listeners;
    std::vector<Init> initializations;
    std::vector<std::string> shown;
    std::string readyPlacement;
    bool ready = false;
    mutable int readyQueries = 0;
};

class RewardedAdsHelperTest : public ::testing::Test {
protected:
    // The helper takes its placement when it is built, so the changed settings are installed
    // before emplace. The old ones are kept in before.
    RewardedAdsHelperTest() : before(GameConfig::Current()) {
        GameConfig config = before;
        config.adsAndroidGameId = "7654321";
        config.adsPlacementId = "boosterVideo";
        GameConfig::Install(config);
        service.readyPlacement = "boosterVideo";
        helper.emplace(service, scheduler);
        states = helper->onAdsChangedState.Subscribe([this](const RewardedVideoAdsState& s) { seen.push_back(s); });
    }
    ~RewardedAdsHelperTest() override {
        // Ends the subscription first, then the helper, while service and scheduler still exist.
        // The saved settings go back last, so later tests do not see these ids.
        states.Dispose();
        helper.reset();
        GameConfig::Install(before);
    }

    const GameConfig before;
    Scheduler scheduler;
    FakeAdsService service;
    std::optional<RewardedAdsHelper> helper;
    Subscription states;
    std::vector<RewardedVideoAdsState> seen;
};

TEST_F(RewardedAdsHelperTest, TakesTheGameIdAndPlacementFromTheSettings) {
    EXPECT_EQ(helper->myPlacementId, "boosterVideo");
    // Construction alone does not register the helper with the service.
    EXPECT_TRUE(service.listeners.empty()) << "nothing happens before Initialize";
    helper->Initialize();
    ASSERT_EQ(service.initializations.size(), 1u);
    EXPECT_EQ(service.initializations[0].gameId, "7654321");
    EXPECT_TRUE(service.initializations[0].testMode);
    ASSERT_EQ(service.listeners.size(), 1u);
    EXPECT_EQ(service.listeners[0], &*helper);
}

TEST_F(RewardedAdsHelperTest, PollsReadinessEverySecondOnceInitialised) {
    // Five seconds without Initialize cause no query, so the poll does not start with
    // construction.
    scheduler.Advance(5.0);
    EXPECT_EQ(service.readyQueries, 0);
    helper->Initialize();
    helper->Initialize();  // a second view creation changes nothing
    EXPECT_EQ(service.initializations.size(), 1u);
    EXPECT_EQ(service.listeners.size(), 1u);

    // The first poll comes a full second after Initialize: nothing at 0.99 s, one query at 1.00 s.
    scheduler.Advance(0.99);
    EXPECT_EQ(service.readyQueries, 0);
    EXPECT_FALSE(helper->IsAdsReadyRP().Value());
    service.ready = true;
    scheduler.Advance(0.01);
    EXPECT_EQ(service.readyQueries, 1);
    EXPECT_TRUE(helper->IsAdsReadyRP().Value());
    service.ready = false;
    // A single advance of 3 s runs the poll three times, taking the count from 1 to 4; missed
    // seconds are caught up and not merged.
    scheduler.Advance(3.0);
    EXPECT_EQ(service.readyQueries, 4);
    EXPECT_FALSE(helper->IsAdsReadyRP().Value());
}

TEST_F(RewardedAdsHelperTest, ReadinessIsForItsOwnPlacementOnly) {
    service.ready = true;
    service.readyPlacement = "interstitial";
    EXPECT_FALSE(helper->IsAdsReady());
    service.readyPlacement = "boosterVideo";
    EXPECT_TRUE(helper->IsAdsReady());
    // Initialize was not called, so no poll is running; asking IsAdsReady directly is what updated
    // the observable value.
    EXPECT_TRUE(helper->IsAdsReadyRP().Value());
}

TEST_F(RewardedAdsHelperTest, AVideoThatIsNotReadyIsNotShownByTheWatchRule) {
    helper->Initialize();
    scheduler.Advance(2.0);
    // The watch button's rule: show only when ready.
    if (helper->IsAdsReady()) helper->ShowRewardedVideo();
    EXPECT_TRUE(service.shown.empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(RewardedAdsHelperTest, ShowsItsPlacement) {
    // The service is not ready here and the call still goes through. ShowRewardedVideo does not
    // check readiness itself, so that duty lies with its caller.
    helper->ShowRewardedVideo();
    EXPECT_EQ(service.shown, (std::vector<std::string>{"boosterVideo"}));
    EXPECT_TRUE(seen.empty()) << "a stream value comes only with the outcome";
}

// One result of a show with the state and log line it should lead to. A null logLine means that
// nothing may be logged, and level is then not compared.
struct OutcomeCase {
    const char* name;
    AdsShowResult result;
    RewardedVideoAdsState expected;
    LogLevel level;
    const char* logLine;
};

class RewardedAdsOutcome : public RewardedAdsHelperTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RewardedAdsOutcome, EmitsOneStateAndLogsAsAgreed) {
    const OutcomeCase& c = GetParam();
    helper->Initialize();
    // Created after Initialize, so that just the lines logged for the outcome are counted.
    TestLogCapture log;
    service.Finish(c.result);
    // Comparing the whole vector checks the state and also that it was emitted once.
    EXPECT_EQ(seen, (std::vector<RewardedVideoAdsState>{c.expected}));
    if (c.logLine) {
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, c.level);
        EXPECT_EQ(log.lines[0].text, c.logLine);
    } else {
        EXPECT_TRUE(log.lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, RewardedAdsOutcome,
    ::testing::Values(OutcomeCase{"Finished", AdsShowResult::Finished, RewardedVideoAdsState::AdsWatchedSuccess,
                                  LogLevel::Info, "Rewarded video finished"},
                      OutcomeCase{"Skipped", AdsShowResult::Skipped, RewardedVideoAdsState::AdsSkipped, LogLevel::Info,
                                  nullptr},
                      OutcomeCase{"Failed", AdsShowResult::Failed, RewardedVideoAdsState::AdsFailed, LogLevel::Warning,
                                  "The ad did not finish due to an error."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RewardedAdsHelperTest, AnErrorIsAFailureAndReadyOrStartedEmitNothing) {
    helper->Initialize();
    // The callbacks are called straight on the helper, since the fake service has no way to send
    // these events.
    helper->OnAdsReady("boosterVideo");
    helper->OnAdsDidStart("boosterVideo");
    EXPECT_TRUE(seen.empty());
    helper->OnAdsDidError("no fill");
    EXPECT_EQ(seen, (std::vector<RewardedVideoAdsState>{RewardedVideoAdsState::AdsFailed}));
}

TEST_F(RewardedAdsHelperTest, DisposeEndsThePollTheStreamAndTheListening) {
    helper->Initialize();
    bool readySeen = false;
    Subscription ready = helper->IsAdsReadyRP().SubscribeChanges([&](const bool&) { readySeen = true; });
    // The change subscription made above is left open, so silence afterwards comes from the helper
    // and not from a missing observer.
    helper->Dispose();
    EXPECT_TRUE(service.listeners.empty());
    service.ready = true;
    scheduler.Advance(3.0);
    // Initialize advanced no time, so a count of zero means that not one poll ran, before or after
    // Dispose.
    EXPECT_EQ(service.readyQueries, 0);
    helper->OnAdsDidFinish("boosterVideo", AdsShowResult::Finished);
    EXPECT_TRUE(seen.empty());
    // The service is ready now, and a query would normally raise the value; after Dispose no
    // change reaches the subscriber.
    helper->IsAdsReady();
    EXPECT_FALSE(readySeen);
}

TEST_F(RewardedAdsHelperTest, DestroyingTheHelperStopsListening) {
    helper->Initialize();
    // Destroys the helper without a Dispose call, so the destructor alone has to unregister the
    // listener and stop the poll.
    helper.reset();
    EXPECT_TRUE(service.listeners.empty());
    scheduler.Advance(2.0);
    EXPECT_EQ(service.readyQueries, 0);
}

}  // namespace
}  // namespace rf
