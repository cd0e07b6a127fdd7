#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <cstdlib>
#include <string>

#include <any>
#include <functional>
#include <optional>
#include <string>

#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/WelcomeBackData.h"
#include "control/extras/AchievementTracker.h"
#include "control/extras/GameExtras.h"
#include "engine/Clock.h"
#include "engine/MallocCounter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/QuestChain.h"
#include "screens/NavigationSystem.h"
#include "screens/hud/CoinPop.h"
#include "screens/hud/CollectCoins.h"
#include "state/FiniteBooster.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/QuestState.h"
#include "world/WorldTapTarget.h"

namespace rf {
namespace {

using test::CountingRenderer;

constexpr int kFramesPerSecond = 60;

// The whole game with the HUD and its popups on screen, driven by taps on
// their controls as a player would.
class HudGame : public ::testing::Test {
protected:
    GameSession& Sim() { return g.root.Simulation(); }
    GameState& State() { return Sim().State(); }
    Scene& GetScene() { return g.Main().GetScene(); }
    Node& NodeAt(const char* path) {
        Node* node = GetScene().Find(path);
        if (node == nullptr) throw std::runtime_error(std::string("no node ") + path);
        return *node;
    }
    const Text& TextAt(const char* path) { return *NodeAt(path).GetComponent<Text>(); }
    void Tap(const char* path) {
        Node& node = NodeAt(path);
        g.TapPixel(GetScene().NodeToScreen(node).Apply({0, 0}));
    }
    void Seconds(double s) { g.Idle(static_cast<int>(s * kFramesPerSecond)); }
    std::string TopPopup() {
        ScreenPresenter* top = g.root.Navigation().Top();
        return top != nullptr ? std::string(top->Name()) : std::string();
    }
    void GiveCash(double amount) { State().playerMoney.SetValue(LargeNumber(amount)); }
    // The game in the background for `seconds`, then a moment back.
    void ReturnAfter(int seconds) {
        g.root.SetBackground(true);
        Sim().Clock()->Advance(seconds);
        g.root.SetBackground(false);
        Seconds(1.5);
    }
    void HireEveryManager() {
        GiveCash(1e12);
        MinerGenerator& line = *Sim().Lines().GetGenerators()[0];
        if (!line.IsOwned().Value()) {
            ASSERT_EQ(Sim().Shop().UnlockLine(line), PurchaseResult::Bought);
        }
        ASSERT_EQ(Sim().Shop().HireLineManager(line), PurchaseResult::Bought);
        ASSERT_EQ(Sim().Shop().HireLiftManager(), PurchaseResult::Bought);
        ASSERT_EQ(Sim().Shop().HireWarehouseManager(), PurchaseResult::Bought);
    }
    void WatchVideo(bool toTheEnd) {
        Seconds(3.0);  // the next video loads and the helper polls it
        Tap("Canvas/BoosterPopup/Panel/SmallButton");
        g.Idle(1);
        ASSERT_TRUE(NodeAt("Canvas/TestVideo").ActiveSelf()) << "the video plays";
        if (toTheEnd) {
            Seconds(6.5);
        } else {
            Seconds(3.5);
            Tap("Canvas/TestVideo/Skip");
            g.Idle(1);
        }
        ASSERT_FALSE(NodeAt("Canvas/TestVideo").ActiveSelf());
    }

    test::PlayedGame g;
};

TEST_F(HudGame, TheWalletFollowsTheCashAndSoundsOnGains) {
    const long coins = g.TimesPlayed(Audio::coin);
    // Each step differs in the amount's first three decimals, so it is a change.
    const double amounts[] = {1234567.0, 1239000.0, 50.0, 7.5e9};
    const long expectedCoins[] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        GiveCash(amounts[i]);
        g.Idle(1);
        EXPECT_EQ(TextAt("Canvas/Hud/Wallet/Amount").DisplayText(), Utils::LNToString(LargeNumber(amounts[i]), -1));
        EXPECT_EQ(g.TimesPlayed(Audio::coin) - coins, expectedCoins[i]) << amounts[i];
    }
}

// The booster's white caption stands on something dark, so it reads over
// the clouds drifting behind it: the pixels around its letters are dark.
TEST_F(HudGame, TheBoosterCaptionReadsOverTheSky) {
    g.Run(2);
    const Text::Box& box = TextAt("Canvas/Hud/Booster/Caption").DrawnBox();
    ASSERT_TRUE(box.drawn);
    double light = 0.0;
    int n = 0;
    // Just above and below the letters: the caption's background.
    for (const float y : {box.y0 - 2.0f, box.y1 + 2.0f})
        for (float x = box.x0; x <= box.x1; x += 1.0f) {
            const Color c = g.backend.PixelAt(static_cast<int>(x), static_cast<int>(y));
            light += (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0;
            ++n;
        }
    ASSERT_GT(n, 0);
    EXPECT_LT(light / n, 0.5) << "white letters on a light background";
}

TEST_F(HudGame, AFinishedVideoDoublesTheIncomeAndASkippedOneGrantsNothing) {
    HireEveryManager();
    Seconds(1.0);
    const LargeNumber aps = Sim().Controller().LastAps();
    ASSERT_GT(aps, LargeNumber{});
    EXPECT_EQ(TextAt("Canvas/Hud/Income/Text").DisplayText(), Utils::LNToString(aps, -1) + "/s");

    Tap("Canvas/Hud/Booster");
    Seconds(1.0);
    ASSERT_EQ(TopPopup(), "BoosterPopup");
    EXPECT_EQ(TextAt("Canvas/BoosterPopup/Panel/SmallButton/Text").DisplayText(), "Watch Ad");

    WatchVideo(false);
    EXPECT_TRUE(State().finiteBoosters.empty()) << "a skipped video grants nothing";
    EXPECT_EQ(State().adsCounter, 0);

    WatchVideo(true);
    ASSERT_EQ(State().finiteBoosters.size(), 1u);
    const FiniteBooster& booster = *State().finiteBoosters[0];
    EXPECT_EQ(booster.id, GlobalConstant::adsId);
    EXPECT_FLOAT_EQ(booster.coof, 2.0f);
    EXPECT_EQ(booster.duration, 7200);
    Seconds(1.5);
    const LargeNumber doubled = aps * LargeNumber(2.0);
    EXPECT_EQ(Sim().Controller().IdleApsBoosted().Value(), doubled);
    EXPECT_EQ(TextAt("Canvas/Hud/Income/Text").DisplayText(), Utils::LNToString(doubled, -1) + "/s");
    EXPECT_EQ(TextAt("Canvas/BoosterPopup/Panel/SmallButton/Text").DisplayText(), "Watch More");
    EXPECT_NE(TextAt("Canvas/Hud/Booster/Caption").DisplayText(), "x2 Boost") << "the HUD shows the time left";

    WatchVideo(true);
    ASSERT_EQ(State().finiteBoosters.size(), 1u) << "a second video extends the booster";
    EXPECT_EQ(State().finiteBoosters[0]->duration, 14400);
    EXPECT_FLOAT_EQ(State().finiteBoosters[0]->coof, 2.0f);
    EXPECT_EQ(State().adsCounter, 2);
    Seconds(1.5);
    EXPECT_EQ(TextAt("Canvas/Hud/Income/Text").DisplayText(), Utils::LNToString(doubled, -1) + "/s");
}

TEST_F(HudGame, AReturnAfterFortyFiveMinutesOpensTheWelcomeBackButFiftySecondsDoNot) {
    HireEveryManager();
    Seconds(2.0);
    ScreenPresenter& welcome = g.Main().PopupView(MainScene::Popup::WelcomeBack).Screen();
    std::optional<WelcomeBackData> shown;
    LargeNumber cashAtShow;
    auto popupsOwn = welcome.OnShowCallback;
    welcome.OnShowCallback = [&](const std::any& extra) {
        shown = std::any_cast<WelcomeBackData>(extra);
        cashAtShow = State().playerMoney.Value();
        popupsOwn(extra);
    };

    const LargeNumber cashBefore = State().playerMoney.Value();
    g.root.SetBackground(true);
    Sim().Clock()->Advance(2700);
    g.root.SetBackground(false);
    Seconds(1.5);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(TopPopup(), "WelcomeBackPopup");
    EXPECT_EQ(shown->timeSpent, 2700);
    EXPECT_GT(shown->minedOffline, LargeNumber{});
    EXPECT_GE(cashAtShow, cashBefore + shown->minedOffline) << "the amount is already in the cash";
    EXPECT_EQ(TextAt("Canvas/WelcomeBackPopup/Panel/EarningAmount").DisplayText(),
              Utils::LNToString(shown->minedOffline, -1));
    EXPECT_EQ(TextAt("Canvas/WelcomeBackPopup/Panel/TimeSpent").DisplayText(), Utils::GenerateLongTimeTextDays(2700));

    const long taps = g.TimesPlayed(Audio::buttop_tap);
    Tap("Canvas/WelcomeBackPopup/Panel/Action");
    Seconds(1.0);
    EXPECT_EQ(TopPopup(), "");
    EXPECT_EQ(g.TimesPlayed(Audio::buttop_tap) - taps, 1);

    shown.reset();
    g.root.SetBackground(true);
    Sim().Clock()->Advance(50);
    g.root.SetBackground(false);
    Seconds(2.0);
    EXPECT_FALSE(shown.has_value());
    EXPECT_EQ(TopPopup(), "");
}

// A tap right after "Collect", while the popup still fades out, is for the
// world under it: the closing backdrop must not catch it.
TEST_F(HudGame, TheFirstTapAfterCollectReachesTheWorldUnderTheClosingPopup) {
    HireEveryManager();
    Seconds(2.0);
    // Any tappable world object on screen, found by its pixel.
    Vec2 at{};
    WorldTapTarget* target = nullptr;
    for (float y = 20; y < static_cast<float>(g.Height()) && target == nullptr; y += 20)
        for (float x = 20; x < static_cast<float>(g.Width()) && target == nullptr; x += 20) {
            Node* hit = GetScene().HitTest({x, y});
            if (hit == nullptr || GetScene().SpaceOf(*hit) != Space::World) continue;
            target = hit->GetComponentInParent<WorldTapTarget>();
            at = {x, y};
        }
    ASSERT_NE(target, nullptr);
    int taps = 0;
    target->SetOnTap([&taps] { ++taps; });

    for (int framesAfterCollect : {1, 8, 30}) {
        SCOPED_TRACE(framesAfterCollect);
        ReturnAfter(2700);
        ASSERT_EQ(TopPopup(), "WelcomeBackPopup");
        Tap("Canvas/WelcomeBackPopup/Panel/Action");
        g.Idle(framesAfterCollect - 1);
        const int before = taps;
        g.TapPixel(at);
        EXPECT_EQ(taps - before, 1);
        Seconds(1.0);
        EXPECT_EQ(TopPopup(), "");
    }
}

// The quest counter waits for "Collect" as the wallet does: before it the
// collect quest counts the cash without the return's earnings.
TEST_F(HudGame, TheCollectQuestCountsTheWelcomeBackOnceCollected) {
    HireEveryManager();
    GiveCash(0.0);
    auto quest = std::make_unique<QuestState>();
    quest->questType = QuestType::collect_coins_2000x;
    quest->targetAmount = 2000;
    State().questState = std::move(quest);
    Seconds(2.0);
    ReturnAfter(2700);
    ASSERT_EQ(TopPopup(), "WelcomeBackPopup");
    const LargeNumber away = Sim().Extras().Double().Amount();
    ASSERT_GT(away, LargeNumber(2000.0));
    ASSERT_EQ(State().questState->questType, QuestType::collect_coins_2000x) << "completed before Collect";
    EXPECT_EQ(State().questState->currentAmount, QuestChain::LNtoInt(State().Money() - away));

    Tap("Canvas/WelcomeBackPopup/Panel/Action");
    Seconds(0.5);
    EXPECT_NE(State().questState->questType, QuestType::collect_coins_2000x) << "the collected earnings count";
}

// The welcome back's earnings are in the cash from the start, but the wallet
// shows them only once collected: coins fly from the Collect control to the
// wallet's coin, and the wallet counts up to the cash as they land.
TEST_F(HudGame, CollectingTheWelcomeBackFliesCoinsToTheWalletAndCountsItUp) {
    HireEveryManager();
    GiveCash(0.0);  // so that the return is most of the cash
    Seconds(2.0);
    ReturnAfter(2700);
    ASSERT_EQ(TopPopup(), "WelcomeBackPopup");
    const LargeNumber away = Sim().Extras().Double().Amount();
    ASSERT_GT(away, LargeNumber{});
    const Text& wallet = TextAt("Canvas/Hud/Wallet/Amount");
    const auto cash = [&] { return State().playerMoney.Value(); };
    EXPECT_EQ(wallet.DisplayText(), Utils::LNToString(cash() - away, -1)) << "held back until collected";
    const auto flying = [&] {
        int n = 0;
        for (int i = 0; i < CollectCoins::kCoins; ++i)
            n += NodeAt(("Canvas/CollectCoin" + std::to_string(i)).c_str()).ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(flying(), 0);

    const long clinks = g.TimesPlayed(Audio::coin);
    const Vec2 from = GetScene().NodeToScreen(NodeAt("Canvas/WelcomeBackPopup/Panel/Action")).Apply({0, 0});
    const Vec2 to = GetScene().NodeToScreen(NodeAt("Canvas/Hud/Wallet/Coin")).Apply({0, 0});
    Tap("Canvas/WelcomeBackPopup/Panel/Action");
    g.Idle(12);
    ASSERT_GT(flying(), 0) << "coins in the air";
    // On their way: between the control and the wallet, not beyond.
    const Vec2 at = GetScene().NodeToScreen(NodeAt("Canvas/CollectCoin0")).Apply({0, 0});
    EXPECT_LT(at.y, from.y);
    EXPECT_GT(at.y, to.y);
    EXPECT_EQ(wallet.DisplayText(), Utils::LNToString(cash() - away, -1)) << "no count before a coin lands";

    // Half-way through the landings the wallet shows part of the return.
    const int firstLanding = static_cast<int>(CollectCoins::kFlightSeconds * kFramesPerSecond);
    const int lastLanding = static_cast<int>(CollectCoins::kSeconds * kFramesPerSecond);
    g.Idle((firstLanding + lastLanding) / 2 - 12);
    EXPECT_NE(wallet.DisplayText(), Utils::LNToString(cash() - away, -1));
    EXPECT_NE(wallet.DisplayText(), Utils::LNToString(cash(), -1));
    EXPECT_TRUE(NodeAt("Canvas/Hud/Wallet/Coin").GetComponent<CoinPop>()->IsPlaying()) << "each landing bumps it";
    // The screenshots script's picture of a collect in flight.
    if (const char* shots = std::getenv("RF_POPUP_SHOTS")) {
        g.Run(1);
        g.backend.WritePng(std::string(shots) + "/collect.png");
    }

    Seconds(1.0);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(wallet.DisplayText(), Utils::LNToString(cash(), -1));
    EXPECT_GT(g.TimesPlayed(Audio::coin), clinks) << "the coins clink as they land";
    EXPECT_EQ(TopPopup(), "");
}

// The welcome back offers to double the return for a video: a skipped video
// pays nothing and leaves the offer, a watched one pays the amount once more.
TEST_F(HudGame, TheWelcomeBackDoublesTheReturnForAWatchedVideoOnce) {
    HireEveryManager();
    GiveCash(0.0);  // so that the return shows in the cash
    Seconds(3.0);   // the first video loads
    g.root.SetBackground(true);
    Sim().Clock()->Advance(2700);
    g.root.SetBackground(false);
    Seconds(1.5);
    ASSERT_EQ(TopPopup(), "WelcomeBackPopup");
    ASSERT_TRUE(NodeAt("Canvas/WelcomeBackPopup/Panel/Double").ActiveSelf());
    const LargeNumber away = Sim().Extras().Double().Amount();
    ASSERT_GT(away, LargeNumber{});

    const LargeNumber cash = State().playerMoney.Value();
    Tap("Canvas/WelcomeBackPopup/Panel/Double");
    g.Idle(1);
    ASSERT_TRUE(NodeAt("Canvas/TestVideo").ActiveSelf());
    Seconds(3.5);
    Tap("Canvas/TestVideo/Skip");
    Seconds(3.0);
    EXPECT_TRUE(NodeAt("Canvas/WelcomeBackPopup/Panel/Double").ActiveSelf()) << "a skipped video may be tried again";
    EXPECT_LT(State().playerMoney.Value(), cash + away) << "nothing paid for a skipped video";
    EXPECT_EQ(Sim().Extras().Double().Paid(), 0);

    const LargeNumber beforeWatch = State().playerMoney.Value();
    Tap("Canvas/WelcomeBackPopup/Panel/Double");
    g.Idle(1);
    Seconds(6.5);
    EXPECT_FALSE(NodeAt("Canvas/WelcomeBackPopup/Panel/Double").ActiveSelf()) << "once per return";
    EXPECT_GE(State().playerMoney.Value(), beforeWatch + away);
    EXPECT_EQ(TextAt("Canvas/WelcomeBackPopup/Panel/EarningAmount").DisplayText(), Utils::LNToString(away + away, -1));
    EXPECT_FALSE(Sim().Extras().Double().IsOpen());
    EXPECT_EQ(Sim().Extras().Double().Paid(), 1);
}

TEST_F(HudGame, TheInfoPopupShowsItsDataAndBothControlsCloseIt) {
    for (const char* control : {"Canvas/InfoPopup/Panel/Action", "Canvas/InfoPopup/Panel/Close"}) {
        bool ran = false;
        g.Main().Opener().ShowInfoPopup({"NOT ENOUGH CASH", "You need more cash to unlock this.", [&] { ran = true; }});
        Seconds(1.0);
        ASSERT_EQ(TopPopup(), "InfoPopup");
        EXPECT_EQ(TextAt("Canvas/InfoPopup/Panel/Title").DisplayText(), "NOT ENOUGH CASH");
        EXPECT_EQ(TextAt("Canvas/InfoPopup/Panel/Body").DisplayText(), "You need more cash to unlock this.");
        // No flow of the game opens it: the screenshots script takes its
        // picture here.
        if (const char* shots = std::getenv("RF_POPUP_SHOTS");
            shots != nullptr && std::string_view(control).ends_with("Action")) {
            g.Run(2);
            g.backend.WritePng(std::string(shots) + "/popup-info.png");
        }
        Tap(control);
        Seconds(1.0);
        EXPECT_EQ(TopPopup(), "") << control;
        EXPECT_FALSE(ran) << "the popup does not run the caller's callback";
    }
}

// With a booster counting down on the HUD and in the open booster popup, and
// the cash growing (the wallet's text, coin sound and coin animation at
// work), a warm frame takes nothing from the heap. The cash is paid in by
// the test, so the world's own events (deliveries, special rolls, saves)
// stay out of the count.
TEST_F(HudGame, AWarmFrameWithTheHudAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    Sim().Controller().AddBoosterToState(2.0f, 7200, true);
    Tap("Canvas/Hud/Booster");
    CountingRenderer counting;
    GameInput none;
    LargeNumber cash(1000.0);
    const LargeNumber step(1.05);
    int frameNo = 0;
    const std::function<void()> frame = [&] {
        // A gain every tenth frame.
        if (++frameNo % 10 == 0) {
            cash = cash * step;
            State().playerMoney.SetValue(cash);
        }
        g.root.Frame(test::PlayedGame::kFrame, none, 450, 975);
        g.root.Draw(counting);
    };
    for (int i = 0; i < 20 * kFramesPerSecond; ++i) frame();
    ASSERT_EQ(TopPopup(), "BoosterPopup");
    const std::string captionBefore = TextAt("Canvas/Hud/Booster/Caption").DisplayText();
    const std::string walletBefore = TextAt("Canvas/Hud/Wallet/Amount").DisplayText();
    const long coinsBefore = g.TimesPlayed(Audio::coin);
    const int textsBefore = counting.texts;
    // The test's own recording of the sounds must not grow in the window.
    g.audio.played.reserve(g.audio.played.size() + 100000);
    // Over a minute: the booster caption's text changes on the way. A frame
    // in which the controller's 3-second tick saved, known by the save time
    // it stamps, takes no more than a save does; so does one in which an
    // achievement was earned (its record is written).
    const int frames = 62 * kFramesPerSecond;
    long mallocs = 0;
    int saveFrames = 0;
    for (int i = 0; i < frames; ++i) {
        const int32_t savedAt = State().file_updated_time;
        const std::size_t earned = Sim().Achievements().Rules().Record().earned.size();
        const long m = test::MallocsDuring(frame);
        if (Sim().Achievements().Rules().Record().earned.size() != earned) {
            EXPECT_LT(m, test::kSaveFrameMallocs) << "the earning frame";
            continue;
        }
        if (State().file_updated_time != savedAt) {
            ++saveFrames;
            EXPECT_LT(m, test::kSaveFrameMallocs) << "the saving frame";
            continue;
        }
        mallocs += m;
    }
    EXPECT_EQ(mallocs, 0);
    EXPECT_LE(saveFrames, frames / (3 * kFramesPerSecond) + 1);
    EXPECT_NE(TextAt("Canvas/Hud/Booster/Caption").DisplayText(), captionBefore) << "the countdown moved";
    EXPECT_NE(TextAt("Canvas/Hud/Wallet/Amount").DisplayText(), walletBefore) << "the wallet followed";
    EXPECT_GT(g.TimesPlayed(Audio::coin) - coinsBefore, frames / 20) << "the coin sounded";
    EXPECT_GT(counting.texts - textsBefore, frames * 4) << "the HUD's texts were drawn";
}

}  // namespace
}  // namespace rf
