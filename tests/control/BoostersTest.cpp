/*
 * Drives Boosters over a bare GameState: a test grants boosters, moves time, then reads back the
 * booster list, the ads counter, the time left, the boosted income and the log. Time has two
 * separate hands, the installed Unix clock that the countdowns are worked out from and the
 * scheduler that fires them, and Step moves both. Expiry takes two stages: the tick that reaches
 * zero logs the removal and clears the ads figures, and a later scheduler advance takes the
 * booster out of the list. The gap between the two is why a 1/60 s advance often comes before a
 * look at the list.
 */
#include "control/Boosters.h"

#include "ControllerFixture.h"
#include "state/FiniteBooster.h"

namespace rf::test {
namespace {

// The boosters over a game state built directly, with the clock and the
// scheduler moved by hand.
class BoostersTest : public ControllerEnvironment {
protected:
    // Boosters works on the state through this pointer, so a grant shows up directly in `state`,
    // and SetState(nullptr) later stands for having no game.
    BoostersTest() { boosters.SetState(&state); }

    // One frame of `seconds`, the clock moved by the same amount first.
    void Step(int64_t seconds) {
        // The clock goes first because a countdown fired inside scheduler.Advance works out its
        // time left from the Unix time; in the other order it would still see the moment before
        // the step.
        clock.Advance(seconds);
        scheduler.Advance(static_cast<double>(seconds));
    }
    // Null when no ads booster is in the list. The list owns the booster, so the pointer is good
    // only until that booster is removed.
    FiniteBooster* Ads() {
        for (auto& b : state.finiteBoosters)
            if (b->id == GlobalConstant::adsId) return b.get();
        return nullptr;
    }

    // Declared before `boosters`, which keeps a pointer to it, so that it is destroyed after it.
    GameState state;
    Boosters boosters{scheduler};
    LogCapture log;
};

TEST_F(BoostersTest, TheFirstVideoCreatesTheAdsBoosterAndTheSecondExtendsIt) {
    boosters.AddBoosterToState(2.0f, 7200, true);
    ASSERT_EQ(state.finiteBoosters.size(), 1u);
    FiniteBooster& ads = *state.finiteBoosters[0];
    EXPECT_EQ(ads.id, GlobalConstant::adsId);
    EXPECT_FLOAT_EQ(ads.coof, 2.0f);
    EXPECT_EQ(ads.duration, 7200);
    EXPECT_EQ(ads.startTime, clock.UnixNow());
    EXPECT_EQ(ads.timeLeft.Value(), 7200);
    EXPECT_EQ(state.adsCounter, 1);
    EXPECT_EQ(state.adsBoosterTimeLeft.Value(), 7200);
    EXPECT_TRUE(ads.IsTicking());

    Step(100);
    boosters.AddBoosterToState(2.0f, 7200, true);
    ASSERT_EQ(state.finiteBoosters.size(), 1u);
    // The second video lengthens the running booster instead of adding one: 7200 + 7200 = 14400
    // seconds in all, of which 100 are used, so 14300 remain. The factor stays 2, so videos add up
    // in time and not in strength.
    EXPECT_EQ(ads.duration, 14400);
    EXPECT_FLOAT_EQ(ads.coof, 2.0f);
    EXPECT_EQ(state.adsCounter, 2);
    EXPECT_EQ(state.adsBoosterTimeLeft.Value(), 14300);
}

TEST_F(BoostersTest, OtherBoostersTakeTheListSizeAsIdAndAllFactorsMultiply) {
    boosters.SetLastAps(LargeNumber(100.0));
    boosters.AddBoosterToState(3.0f, 600, false);
    boosters.AddBoosterToState(2.0f, 7200, true);
    boosters.AddBoosterToState(1.5f, 600, false);
    ASSERT_EQ(state.finiteBoosters.size(), 3u);
    // An ordinary booster's id is the list size just before it is added: 0 for the first, and 2
    // for the last because the ads booster already counts as an entry. The ads booster has its
    // fixed id wherever it stands in the list.
    EXPECT_EQ(state.finiteBoosters[0]->id, 0);
    EXPECT_EQ(state.finiteBoosters[1]->id, GlobalConstant::adsId);
    EXPECT_EQ(state.finiteBoosters[2]->id, 2);
    EXPECT_EQ(state.adsCounter, 1);
    // 100 * 3 * 2 * 1.5 = 900: the ads factor multiplies with the others.
    EXPECT_EQ(boosters.IdleApsBoosted().Value(), LargeNumber(900.0));
}

TEST_F(BoostersTest, TheBoostedIncomeFallsBackOneFrameAfterTheBoosterRunsOut) {
    boosters.SetLastAps(LargeNumber(100.0));
    EXPECT_EQ(boosters.IdleApsBoosted().Value(), LargeNumber(100.0));
    boosters.AddBoosterToState(2.0f, 7200, true);
    EXPECT_EQ(boosters.IdleApsBoosted().Value(), LargeNumber(200.0));

    // 7200 - 7199 leaves one second, and the full factor applies up to the end; nothing fades out.
    Step(7199);
    EXPECT_EQ(state.adsBoosterTimeLeft.Value(), 1);
    EXPECT_EQ(boosters.IdleApsBoosted().Value(), LargeNumber(200.0));
    Step(1);  // timeLeft 0: expired, removed next frame
    // The expired booster is still in the list, so the income keeps its factor for this frame,
    // while the counter and the published time left are already zero.
    EXPECT_EQ(state.finiteBoosters.size(), 1u);
    EXPECT_EQ(boosters.IdleApsBoosted().Value(), LargeNumber(200.0));
    EXPECT_EQ(state.adsCounter, 0);
    EXPECT_EQ(state.adsBoosterTimeLeft.Value(), 0);
    EXPECT_EQ(log.Count("booster removed"), 1);

    // Any small advance will do here: the removal waits for the next scheduler run, not for a
    // whole second.
    scheduler.Advance(1.0 / 60);
    EXPECT_TRUE(state.finiteBoosters.empty());
    EXPECT_EQ(boosters.IdleApsBoosted().Value(), LargeNumber(100.0));
}

// A Unix clock that follows the scheduler's game time, so that timers fired
// inside one long frame each see their own moment.
class GameTimeClock final : public IClock {
public:
    // `start` is the Unix time at scheduler time zero. Fractions are cut off, so at game time 10.9
    // the clock reads start + 10.
    GameTimeClock(const Scheduler& scheduler, int64_t start) : _scheduler(scheduler), _start(start) {}
    int64_t UnixNow() const override { return _start + static_cast<int64_t>(_scheduler.Now()); }

private:
    const Scheduler& _scheduler;
    int64_t _start;
};

// With the fixture's hand-moved clock every tick inside one long Advance would read the same Unix
// time, so this test installs a clock that moves along with the scheduler.
TEST_F(BoostersTest, ABoosterExpiresOnceThoughItsCountdownKeepsTicking) {
    GameTimeClock gameClock(scheduler, clock.UnixNow());
    Clock::Install(&gameClock);
    boosters.AddBoosterToState(2.0f, 10, true);
    boosters.AddBoosterToState(1.5f, 10, false);
    // A long frame: the countdowns tick past zero several times (0, -1, ...)
    // before the removal, which comes one frame later.
    scheduler.Advance(15.0);
    // 10 - 15 = -5: the countdown goes on below zero while the booster waits for its removal.
    EXPECT_EQ(state.finiteBoosters[0]->timeLeft.Value(), -5);
    // One line for each of the two boosters, although each ticked several times at or below zero.
    EXPECT_EQ(log.Count("booster removed"), 2);
    EXPECT_EQ(state.adsCounter, 0);
    scheduler.Advance(1.0 / 60);
    EXPECT_TRUE(state.finiteBoosters.empty());
    // Once the boosters are gone, five more seconds must bring no further removal line.
    scheduler.Advance(5.0);
    EXPECT_EQ(log.Count("booster removed"), 2);
    // gameClock is a local and dies before the fixture's destructor runs, so the installed pointer
    // has to leave it here.
    Clock::Install(&clock);
}

// The dangerous moment is between expiry and removal, when an ads booster with no time left is
// still in the list. Extending that one would lose the new video with it on the next frame.
TEST_F(BoostersTest, AVideoWatchedWhileTheOldBoosterIsBeingRemovedStartsAFreshOne) {
    boosters.AddBoosterToState(2.0f, 10, true);
    Step(10);  // expired; removal due next frame
    boosters.AddBoosterToState(2.0f, 7200, true);
    scheduler.Advance(1.0 / 60);
    FiniteBooster* ads = Ads();
    ASSERT_NE(ads, nullptr) << "the video watched in that frame is not lost";
    EXPECT_EQ(state.finiteBoosters.size(), 1u);
    // 7200 and not 10 + 7200: the new booster shares nothing with the expired one. The counter is
    // 1 for the same reason, as the expiry had set it back to 0.
    EXPECT_EQ(ads->duration, 7200);
    EXPECT_EQ(state.adsCounter, 1);
}

// The saved time left and the start time disagree on purpose, to show which of them counts at
// which moment.
TEST_F(BoostersTest, LoadedBoostersKeepCountingAndOneThatRanOutWhileClosedGoes) {
    auto running = std::make_unique<FiniteBooster>();
    running->id = GlobalConstant::adsId;
    running->coof = 2.0f;
    running->startTime = clock.UnixNow() - 100;
    running->duration = 7200;
    running->timeLeft.SetValue(7150);  // as saved
    auto ended = std::make_unique<FiniteBooster>();
    ended->id = 1;
    ended->coof = 3.0f;
    ended->startTime = clock.UnixNow() - 5000;
    ended->duration = 600;
    ended->timeLeft.SetValue(40);  // as saved, before the app was closed
    state.finiteBoosters.push_back(std::move(running));
    state.finiteBoosters.push_back(std::move(ended));
    // Starts the countdowns for boosters that came from a save rather than from a grant. Until the
    // first tick the published value is the saved one, 7150.
    boosters.CheckBoosterEvents();
    EXPECT_EQ(state.adsBoosterTimeLeft.Value(), 7150);

    Step(1);
    // The first tick works it out afresh from the start time: 100 + 1 seconds have passed, so 7200
    // - 101 = 7099. The other booster started 5001 seconds ago and ran for 600, so the same tick
    // expires it whatever its saved 40 says.
    EXPECT_EQ(state.adsBoosterTimeLeft.Value(), 7099);
    EXPECT_EQ(log.Count("booster removed"), 1);
    scheduler.Advance(1.0 / 60);
    ASSERT_EQ(state.finiteBoosters.size(), 1u);
    EXPECT_EQ(state.finiteBoosters[0]->id, GlobalConstant::adsId);
}

// The grant already watches the booster, and the two calls after it ask for the same again. Only
// one removal line may come out, so repeated watching has to be harmless.
TEST_F(BoostersTest, WatchingTwiceDoesNotDoubleTheExpiry) {
    boosters.AddBoosterToState(2.0f, 5, false);
    boosters.CheckBoosterEvents();
    boosters.SubscribeToBoosterTimeLeft(*state.finiteBoosters[0]);
    Step(5);
    EXPECT_EQ(log.Count("booster removed"), 1);
}

TEST_F(BoostersTest, DroppingTheStateCancelsAPendingRemoval) {
    boosters.AddBoosterToState(2.0f, 5, false);
    Step(5);
    // The removal is already due for the next frame; without a state it must not touch the old
    // list, which therefore keeps its expired entry.
    boosters.SetState(nullptr);
    scheduler.Advance(1.0 / 60);
    EXPECT_EQ(state.finiteBoosters.size(), 1u);
}

TEST_F(BoostersTest, NoGameNoBooster) {
    boosters.SetState(nullptr);
    boosters.AddBoosterToState(2.0f, 7200, true);
    EXPECT_TRUE(state.finiteBoosters.empty());
    EXPECT_EQ(state.adsCounter, 0);
}

// The video booster's quote and grant: six videos make one booster run of
// twelve hours; the seventh grants nothing until the booster has run out,
// and then the count starts again.
TEST_F(BoostersTest, SixVideosMakeABoosterRunAndTheSeventhWaitsForItsEnd) {
    VideoBoosterQuote quote = boosters.QuoteVideoBooster();
    EXPECT_TRUE(quote.available);
    EXPECT_FLOAT_EQ(quote.factor, 2.0f);
    EXPECT_EQ(quote.seconds, 7200);
    EXPECT_EQ(quote.videosLeft, 6);
    // The cap is six videos of 7200 seconds, 43200 in all.
    EXPECT_EQ(quote.maxSeconds, 43200);
    for (int video = 1; video <= 6; ++video) {
        ASSERT_TRUE(boosters.GrantVideoBooster(RewardedVideoAdsState::AdsWatchedSuccess)) << "video " << video;
        quote = boosters.QuoteVideoBooster();
        EXPECT_EQ(quote.videosLeft, 6 - video);
        // No time passes inside the loop, so the time left is the plain sum of the grants, such as
        // 21600 after the third.
        EXPECT_EQ(quote.timeLeft, 7200 * video);
    }
    EXPECT_FALSE(quote.available);
    EXPECT_FALSE(boosters.GrantVideoBooster(RewardedVideoAdsState::AdsWatchedSuccess));
    ASSERT_NE(Ads(), nullptr);
    EXPECT_EQ(Ads()->duration, 43200) << "the cap holds at the grant, not only in the popup";
    EXPECT_EQ(state.adsCounter, 6);

    // Uses up the whole run at once; the extra frame then removes the booster, so the quote starts
    // from nothing again.
    Step(43200);
    scheduler.Advance(1.0 / 60);
    quote = boosters.QuoteVideoBooster();
    EXPECT_TRUE(quote.available);
    EXPECT_EQ(quote.videosLeft, 6);
    EXPECT_EQ(quote.timeLeft, 0);
    EXPECT_TRUE(boosters.GrantVideoBooster(RewardedVideoAdsState::AdsWatchedSuccess));
    EXPECT_EQ(state.adsCounter, 1);
}

TEST_F(BoostersTest, OnlyAVideoWatchedToTheEndAndAGameGrantTheVideoBooster) {
    for (const RewardedVideoAdsState outcome : {RewardedVideoAdsState::AdsSkipped, RewardedVideoAdsState::AdsFailed})
        EXPECT_FALSE(boosters.GrantVideoBooster(outcome));
    EXPECT_TRUE(state.finiteBoosters.empty());
    boosters.SetState(nullptr);
    EXPECT_FALSE(boosters.QuoteVideoBooster().available);
    // The outcome is a success here, so the missing game alone is what refuses the grant.
    EXPECT_FALSE(boosters.GrantVideoBooster(RewardedVideoAdsState::AdsWatchedSuccess));
    EXPECT_EQ(state.adsCounter, 0);
}

struct HistoryCase {
    const char* name;
    int secondsAway;
    // Negative for a start that lies after the moment of leaving, as a damaged save could hold.
    int64_t startedBeforeLeaving;  // seconds before the player left
    int64_t duration;
    // Measured at the moment of leaving and not cut to the length of the absence; negative when
    // the booster had already ended by then.
    int expectedTimeLeft;
};

class BoosterHistoryTest : public BoostersTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(BoosterHistoryTest, EachBoosterCountsTheSecondsOfTheAbsenceItStillRan) {
    const HistoryCase& c = GetParam();
    const int64_t leftAt = clock.UnixNow();
    auto b = std::make_unique<FiniteBooster>();
    b->coof = 2.0f;
    b->startTime = leftAt - c.startedBeforeLeaving;
    b->duration = c.duration;
    state.finiteBoosters.push_back(std::move(b));
    // Only the clock moves, as during a real absence: no countdown runs, and the history has to
    // come from the start time and the duration alone.
    clock.Advance(c.secondsAway);

    const std::vector<BoosterHistoryEntry> history = boosters.GenerateBoosterHistory(c.secondsAway);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_FLOAT_EQ(history[0].coof, 2.0f);
    EXPECT_EQ(history[0].timeLeft, c.expectedTimeLeft);
}

// HalfTheHour: 7200 - 5400 = 1800 seconds were left on leaving. LongerThanTheAbsence keeps all
// 7200 although only 3600 passed, and EndedBeforeLeaving gives 7200 - 8000 = -800. In the last
// case the start lies 4e18 seconds ahead, so the result does not fit an int and stops at its
// maximum.
INSTANTIATE_TEST_SUITE_P(Absences, BoosterHistoryTest,
                         ::testing::Values(HistoryCase{"HalfTheHour", 3600, 5400, 7200, 1800},
                                           HistoryCase{"LongerThanTheAbsence", 3600, 0, 7200, 7200},
                                           HistoryCase{"EndedBeforeLeaving", 3600, 8000, 7200, -800},
                                           HistoryCase{"AbsurdSavedTimesSaturate", 10, -4'000'000'000'000'000'000LL,
                                                       7200, 2147483647}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BoostersTest, NoBoostersNoHistory) {
    EXPECT_TRUE(boosters.GenerateBoosterHistory(3600).empty());
}

}  // namespace
}  // namespace rf::test
