/*
 * Checks the small pieces of the HUD and the booster popup by driving real presenters by hand and
 * reading back their texts, nodes and recorded sounds. The coin, wallet and header tests build
 * what they need locally, while the booster tests share a fixture that joins scheduler, ads
 * service, helper, popup and game state. There a tap on the popup starts a video in the service,
 * the scheduler moves it on, and the outcome comes back through the helper to the popup and the
 * state. Time passes when a test advances it, so a video has to be loaded by running the clock
 * before a tap can show it. Reduced motion and the number notation are set through static calls,
 * so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "common/RecordingEffects.h"
#include "common/TestNames.h"
#include "control/Boosters.h"
#include "control/ads/RewardedAdsHelper.h"
#include "control/ads/TestModeAdsService.h"
#include "engine/Scheduler.h"
#include "engine/scene/Button.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/ads/TestVideoView.h"
#include "screens/hud/CollectCoins.h"
#include "screens/hud/HeaderPresenter.h"
#include "screens/hud/WalletPresenter.h"
#include "screens/popups/booster/BoosterPopupPresenter.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"

namespace rf {
namespace {

using test::RecordingEffects;

// The collect's coins: every one flies to the wallet and lands; under
// reduced motion only every other one is seen in the air, and the landings
// (the wallet's count) are the same.
class CollectCoinsMotion : public ::testing::TestWithParam<bool> {};

TEST_P(CollectCoinsMotion, EveryCoinLandsAndFewerFlyUnderReducedMotion) {
    const bool reduced = GetParam();
    // The setting is static and outlives this scene, so it is switched back once the flight is
    // over, ahead of the expectations.
    Motion::SetReduced(reduced);
    Scene scene;
    scene.SetScreenSize(450, 975);
    Node& from = scene.Canvas().CreateChild("From");
    from.SetSize({100, 100});
    from.SetLocalPosition(0, -600);
    Node& wallet = scene.Canvas().CreateChild("Wallet");
    wallet.SetSize({100, 100});
    wallet.SetLocalPosition(0, 900);
    RecordingEffects effects;
    CollectCoins coins(scene, scene.Canvas(), wallet, effects);
    int landings = 0;
    coins.onLanded = [&] { ++landings; };
    coins.Fly(from);
    int mostInTheAir = 0;
    // The cap of 120 frames is two seconds at 60 frames a second. A flight that never ends leaves
    // the loop there and fails the IsFlying check instead of hanging the run.
    for (int frame = 0; frame < 120 && coins.IsFlying(); ++frame) {
        coins.Update(1.0f / 60.0f);
        int inTheAir = 0;
        // A coin counts as in the air while its node is active. The highest count of any frame is
        // kept, since coins may start and land at different times.
        for (int i = 0; i < CollectCoins::kCoins; ++i) inTheAir += coins.Coin(i).ActiveSelf() ? 1 : 0;
        mostInTheAir = std::max(mostInTheAir, inTheAir);
    }
    Motion::SetReduced(false);
    EXPECT_FALSE(coins.IsFlying());
    EXPECT_EQ(landings, CollectCoins::kCoins);
    EXPECT_FLOAT_EQ(coins.Progress(), 1.0f);
    if (reduced) {
        // The lower bound matters: without it, showing no coins at all would also pass as reduced
        // motion.
        EXPECT_GT(mostInTheAir, 0);
        EXPECT_LE(mostInTheAir, CollectCoins::kCoins / 2);
    } else {
        EXPECT_GT(mostInTheAir, CollectCoins::kCoins / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, CollectCoinsMotion, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("Reduced") : std::string("Full"); });

// The wallet over plain values: the first cash value is taken silently, any
// increase sounds and animates, a decrease (a purchase) only updates the text.
TEST(WalletPresenter, SoundsTheCoinOnIncreasesOnly) {
    Text amount, income;
    RecordingEffects effects;
    int animations = 0;
    WalletPresenter wallet(amount, income, effects, [&] { ++animations; });
    LNReactiveProperty cash(LargeNumber(1500.0));
    LNReactiveProperty aps(LargeNumber(12.5));
    wallet.Bind(cash, aps);
    EXPECT_EQ(amount.DisplayText(), "1.5K");
    EXPECT_EQ(income.DisplayText(), Utils::LNToString(LargeNumber(12.5), -1) + "/s");
    // The animation count is not checked here, but the first step below expects exactly 1, so an
    // animation run by Bind would fail there.
    EXPECT_EQ(effects.Count(Audio::coin), 0) << "the value at set-up is not a gain";

    struct Step {
        double cash;
        const char* text;
        int coins;  // total so far
    };
    // The coin totals run across the steps, so their order matters: 1500 to 1501 gives 1, the drop
    // to 900 leaves 1, 901 gives 2 and 2.5 million gives 3.
    const Step steps[] = {
        {1501.0, "1.5K", 1},  // any increase, even one the text does not show
        {900.0, "900", 1},    // a purchase
        {901.0, "901", 2},    // up again from the lower value, not the old high
        {2.5e6, "2.5M", 3},
    };
    for (const Step& s : steps) {
        cash.SetValue(LargeNumber(s.cash));
        EXPECT_EQ(amount.DisplayText(), s.text) << s.cash;
        EXPECT_EQ(effects.Count(Audio::coin), s.coins) << s.cash;
        EXPECT_EQ(animations, s.coins) << s.cash;
    }

    aps.SetValue(LargeNumber(2.0e6));
    EXPECT_EQ(income.DisplayText(), "2M/s");

    // Another notation redraws both amounts on the next tick, with no new value.
    Utils::SetNotation(NumberNotation::Engineering);
    // The notation is no reactive value and tells nobody that it changed, so the presenter has to
    // notice it in Tick.
    wallet.Tick();
    // The expected text is built while Engineering is in force. The next check proves that the
    // switch really changed the text, so this one cannot pass on the old caption.
    EXPECT_EQ(amount.DisplayText(), Utils::LNToString(LargeNumber(2.5e6), -1));
    EXPECT_NE(amount.DisplayText(), "2.5M");
    EXPECT_EQ(income.DisplayText(), Utils::LNToString(LargeNumber(2.0e6), -1) + "/s");
    Utils::SetNotation(NumberNotation::Letters);
    wallet.Tick();
    EXPECT_EQ(amount.DisplayText(), "2.5M");

    // Unbound, the old game's values no longer reach the texts.
    wallet.Unbind();
    cash.SetValue(LargeNumber(5.0));
    EXPECT_EQ(amount.DisplayText(), "2.5M");
}

// The measured rate is marked as earned; the managed income is not.
TEST(WalletPresenter, MarksTheMeasuredIncome) {
    Text amount, income;
    RecordingEffects effects;
    WalletPresenter wallet(amount, income, effects, {});
    LNReactiveProperty cash(LargeNumber(10.0));
    LNReactiveProperty rate(LargeNumber(3.5));
    ReactiveProperty<bool> measured{true};
    // The flag is passed by pointer and is optional: the test above binds without it and gets no
    // "earned" mark.
    wallet.Bind(cash, rate, &measured);
    EXPECT_EQ(income.DisplayText(), Utils::LNToString(LargeNumber(3.5), -1) + "/s earned");
    // The rate stays at 3.5, so the flag alone has to redraw the text.
    measured.SetValue(false);
    EXPECT_EQ(income.DisplayText(), Utils::LNToString(LargeNumber(3.5), -1) + "/s");
}

// The HUD's controls run what they are given, with a tap sound; one whose
// screen is not set yet (the settings) stays silent and does nothing.
TEST(HeaderPresenter, ControlsRunTheirActionOnlyOnceSet) {
    Scene scene;
    RecordingEffects effects;
    HeaderPresenter header(scene.Canvas(), effects);
    int booster = 0, settings = 0;
    header.SetOnBooster([&] { ++booster; });
    header.SettingsButton().Click();
    EXPECT_EQ(settings, 0);
    EXPECT_TRUE(effects.played.empty());
    header.BoosterButton().Click();
    EXPECT_EQ(booster, 1);
    header.SetOnSettings([&] { ++settings; });
    header.SettingsButton().Click();
    EXPECT_EQ(settings, 1);
    // Three clicks but two sounds: the first settings click came before its action was set.
    EXPECT_EQ(effects.Count(Audio::buttop_tap), 2);

    // The caption follows the booster's time left, and goes back when it ends.
    ReactiveProperty<int64_t> timeLeft{0};
    header.ShowBoosterTime(timeLeft);
    EXPECT_EQ(header.BoosterCaption().DisplayText(), "x2 Boost");
    timeLeft.SetValue(5400);
    EXPECT_EQ(header.BoosterCaption().DisplayText(), Utils::GenerateShotTimeTextHours(5400));
    // A time below zero counts as ended, the same as 0, and is not formatted as a time.
    timeLeft.SetValue(-3);
    EXPECT_EQ(header.BoosterCaption().DisplayText(), "x2 Boost");
}

// The booster popup and the test video over the real ads helper and the
// local service, and the real boosters of a bare game, on a scheduler
// advanced by hand.
class BoosterPopupTest : public ::testing::Test {
public:
    // Members are built in the order they are declared below, not in the order of this list. Each
    // one takes references to members declared above it, so moving a declaration can hand out an
    // object that is not built yet.
    BoosterPopupTest()
        : ads(scheduler, GlobalConstant::myPlacementId()),
          helper(ads, scheduler),
          shell(scene.Canvas(), "BoosterPopup", scheduler),
          boosters(scheduler),
          popup(shell, helper, effects, boosters),
          video(scene.Canvas(), ads) {
        scene.SetScreenSize(450, 975);
        boosters.SetState(&state);
        popup.SubscribeToEvents(state);
    }
    // This body runs before any member is destroyed, so the boosters let go of the state while
    // both still exist.
    ~BoosterPopupTest() override { boosters.SetState(nullptr); }

    // Advances in steps of 0.1 s, the scheduler before the view, so the view draws what the
    // service has just reached. The small margin absorbs rounding: ten additions of 0.1 fall just
    // short of 1.0, and without it Run(1.0) would take an eleventh step. A length that is no
    // multiple of 0.1 is rounded up.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            scheduler.Advance(0.1);
            video.Update(0.1f);
        }
    }
    // The assertion leaves this helper only. The calling test goes on, with the failure recorded.
    void WaitUntilReady() {
        Run(ads.Options().loadSeconds + 1.0);
        ASSERT_TRUE(helper.IsAdsReady());
    }
    // The count goes in first because it is a plain field that notifies nobody. Setting the time
    // is what redraws the popup, which would otherwise draw with the old count.
    void SetTimeLeft(int64_t tl, int counted) {
        state.adsCounter = counted;
        state.adsBoosterTimeLeft.SetValue(tl);
    }

    Scheduler scheduler;
    Scene scene;
    RecordingEffects effects;
    TestModeAdsService ads;
    RewardedAdsHelper helper;
    ScenePopupShell shell;
    GameState state;
    Boosters boosters;
    BoosterPopupPresenter popup;
    TestVideoView video;
};

// One popup state and what it must show. In these cases light is the time left over 43200 seconds,
// and dark is where the bar would stand with 7200 more, or 0 once the large button has replaced
// the small one.
struct RedrawCase {
    int64_t timeLeft;
    int counted;
    bool small, large, progressTexts;
    const char* smallText;
    float dark, light;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class BoosterRedraw : public BoosterPopupTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(BoosterRedraw, ShowsTheStateOfTheTimeLeftAndTheCount) {
    const RedrawCase& c = GetParam();
    // From a different state first, so every switch is really made.
    SetTimeLeft(c.timeLeft > 0 ? 0 : 5000, 0);
    SetTimeLeft(c.timeLeft, c.counted);
    popup.Redraw(c.timeLeft);
    EXPECT_EQ(popup.SmallButton().ActiveSelf(), c.small);
    EXPECT_EQ(popup.LargeButton().ActiveSelf(), c.large);
    EXPECT_EQ(popup.ProgressTexts().ActiveSelf(), c.progressTexts);
    // Cases that hide the small button carry an empty text, which is not compared.
    if (c.small) {
        EXPECT_EQ(popup.SmallButtonText().DisplayText(), c.smallText);
    }
    // Times below zero are shown as zero, so -5 expects the text for 0. The template argument is
    // spelled out because int64_t and the literal 0 would not deduce to one type.
    const std::string time = Utils::GenerateShotTimeTextHours(static_cast<int>(std::max<int64_t>(c.timeLeft, 0)));
    EXPECT_EQ(popup.RemainingTimeText().DisplayText(), time);
    EXPECT_EQ(popup.LargeButtonText().DisplayText(), "Next video: " + time);
    EXPECT_FLOAT_EQ(popup.DarkProgressBar().CurrentProgress(), c.dark);
    EXPECT_FLOAT_EQ(popup.LightProgressBar().CurrentProgress(), c.light);
}

// The cases sit on the edges: below zero, zero, one second, and the fifth against the sixth
// counted video. For 36000 seconds and 5 counted, light is 36000 / 43200 and dark is (36000 +
// 7200) / 43200 = 1. For -5 the time counts as 0, so dark is 7200 / 43200 = 1/6.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoosterRedraw,
    ::testing::Values(RedrawCase{-5, 0, true, false, false, "Watch Ad", 1.0f / 6.0f, 0.0f},
                      RedrawCase{0, 3, true, false, false, "Watch Ad", 1.0f / 6.0f, 0.0f},
                      RedrawCase{1, 0, true, false, true, "Watch More", 7201.0f / 43200.0f, 1.0f / 43200.0f},
                      RedrawCase{7200, 1, true, false, true, "Watch More", 1.0f / 3.0f, 1.0f / 6.0f},
                      RedrawCase{36000, 5, true, false, true, "Watch More", 1.0f, 36000.0f / 43200.0f},
                      RedrawCase{3600, 6, false, true, true, "", 0.0f, 1.0f / 12.0f},
                      RedrawCase{43200, 7, false, true, true, "", 0.0f, 1.0f}),
    [](const auto& p) {
        // A test name cannot contain a minus sign, so -5 cannot be put in as it is.
        return testing::NumberName(p.param.timeLeft) + "SecondsLeft_" + testing::NumberName(p.param.counted) +
               "Counted";
    });

// Redraw is not called here: setting the property has to be enough, through the subscription made
// in the fixture.
TEST_F(BoosterPopupTest, TheBarsFollowTheTimeLeftAsItTicks) {
    state.adsCounter = 1;
    state.adsBoosterTimeLeft.SetValue(7200);
    EXPECT_FLOAT_EQ(popup.LightProgressBar().CurrentProgress(), 1.0f / 6.0f);
    // The fills' widths, not just the fractions, move at once.
    const Node* light = scene.Find("Canvas/BoosterPopup/Panel/Bar/Light");
    ASSERT_NE(light, nullptr);
    // A full bar is 800 wide, and 7200 of 43200 seconds is a sixth of it, about 133.
    EXPECT_FLOAT_EQ(light->Size().x, 800.0f / 6.0f);
    state.adsBoosterTimeLeft.SetValue(-1);
    EXPECT_FLOAT_EQ(light->Size().x, 0.0f);
    EXPECT_EQ(popup.SmallButtonText().DisplayText(), "Watch Ad");
}

// The clock has not been advanced, so no video has loaded when the tap comes.
TEST_F(BoosterPopupTest, NoVideoReadyMeansTheWatchControlDoesNothing) {
    popup.WatchAdButton().Click();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(popup.IsWaitingForVideo());
    EXPECT_TRUE(effects.played.empty());
}

struct OutcomeCase {
    const char* name;
    // What happens to the video once it is showing.
    void (*act)(TestModeAdsService&, BoosterPopupTest&);
    bool granted;
};

class BoosterOutcome : public BoosterPopupTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Each case runs the same path from tap to outcome and differs in what act does to the showing
// video. The service, the popup and the view must all be back at rest afterwards, whether or not
// the booster was granted.
TEST_P(BoosterOutcome, OnlyAVideoWatchedToTheEndGrantsTheBooster) {
    WaitUntilReady();
    popup.WatchAdButton().Click();
    ASSERT_TRUE(ads.IsShowing());
    // An update of zero seconds lets the view catch up with the service without using up any of
    // the video.
    video.Update(0.0f);
    EXPECT_TRUE(video.IsShown());
    GetParam().act(ads, *this);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(popup.IsWaitingForVideo());
    if (GetParam().granted) {
        // The size is asserted, not just expected, because the lines below index the first
        // element.
        ASSERT_EQ(state.finiteBoosters.size(), 1u);
        EXPECT_EQ(state.finiteBoosters[0]->id, GlobalConstant::adsId);
        EXPECT_FLOAT_EQ(state.finiteBoosters[0]->coof, 2.0f);
        EXPECT_EQ(state.finiteBoosters[0]->duration, 7200);
        EXPECT_EQ(state.adsCounter, 1);
    } else {
        EXPECT_TRUE(state.finiteBoosters.empty());
    }
    video.Update(0.0f);
    EXPECT_FALSE(video.IsShown());

    // The next tap tries again; an outcome without a tap counts for nothing.
    WaitUntilReady();
    const int before = state.adsCounter;
    // The success is pushed straight into the helper's stream while the popup is not waiting for a
    // video. After the granted case the count must therefore stay at 1.
    helper.onAdsChangedState.OnNext(RewardedVideoAdsState::AdsWatchedSuccess);
    EXPECT_EQ(state.adsCounter, before);
}

// The extra 0.2 s is two steps of Run, which keeps rounding from stopping just before the end.
void PlayToTheEnd(TestModeAdsService& service, BoosterPopupTest& test) {
    test.Run(service.Options().videoSeconds + 0.2);
}
void SkipOnceAllowed(TestModeAdsService& service, BoosterPopupTest& test) {
    test.Run(service.Options().skippableAfterSeconds + 0.2);
    // Checks that the button is offered before clicking it, so a service that allowed the skip
    // without the view showing it would fail.
    ASSERT_TRUE(test.video.SkipButton().GetNode().ActiveSelf());
    test.video.SkipButton().Click();
}
// One second is before skipping is allowed, so this covers closing as a way out separate from the
// skip.
void CloseEarly(TestModeAdsService&, BoosterPopupTest& test) {
    test.Run(1.0);
    test.video.CloseButton().Click();
}
void FailMidway(TestModeAdsService& service, BoosterPopupTest& test) {
    test.Run(1.0);
    service.Fail();
}
std::string OutcomeName(const ::testing::TestParamInfo<OutcomeCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BoosterOutcome,
                         ::testing::Values(OutcomeCase{"PlayedToTheEnd", PlayToTheEnd, true},
                                           OutcomeCase{"SkippedOnceAllowed", SkipOnceAllowed, false},
                                           OutcomeCase{"ClosedEarly", CloseEarly, false},
                                           OutcomeCase{"Failed", FailMidway, false}),
                         OutcomeName);

TEST_F(BoosterPopupTest, TheVideoCountsDownAndOffersSkipOnlyOnceAllowed) {
    WaitUntilReady();
    popup.WatchAdButton().Click();
    video.Update(0.0f);
    EXPECT_EQ(video.CountdownText().DisplayText(), "Reward in 6 s");
    EXPECT_FALSE(video.SkipButton().GetNode().ActiveSelf());
    // A skip tap before it is allowed is ignored by the service.
    video.SkipButton().Click();
    EXPECT_TRUE(ads.IsShowing());
    // Of the 6 s shown at the start about 3.5 are left, and the caption reads 4 instead of being
    // cut to 3.
    Run(2.5);
    EXPECT_EQ(video.CountdownText().DisplayText(), "Reward in 4 s");
    EXPECT_FALSE(video.SkipButton().GetNode().ActiveSelf());
    // This makes 3.5 s in all. Skip was still hidden at 2.5 s, so it has to appear between the
    // two.
    Run(1.0);
    EXPECT_TRUE(video.SkipButton().GetNode().ActiveSelf());
}

TEST_F(BoosterPopupTest, AVideoWhoseViewGoesAwayFails) {
    WaitUntilReady();
    popup.WatchAdButton().Click();
    // Stays empty until the helper reports something, so a missing outcome fails the comparison
    // just as a wrong one does.
    std::optional<RewardedVideoAdsState> outcome;
    Subscription watch = helper.onAdsChangedState.Subscribe([&](const RewardedVideoAdsState& s) { outcome = s; });
    { TestVideoView second(scene.Canvas(), ads); }
    // The second view shares the service with the fixture's own and is destroyed at the end of its
    // braces. The failure has to arrive right then, as the clock is not advanced in between.
    EXPECT_EQ(outcome, RewardedVideoAdsState::AdsFailed);
    EXPECT_TRUE(state.finiteBoosters.empty());
}

}  // namespace
}  // namespace rf
