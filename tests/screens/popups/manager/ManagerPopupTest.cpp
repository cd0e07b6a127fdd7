/*
 * Plays the manager hire popup through its offers, prices, taps and tutorial steps inside one
 * running game. A test fills a ManagerInfo by hand or takes one from ManagerOffers, shows it, then
 * reads the popup's nodes or triggers the hire. Cash, hired flags, the popup and the tutorial step
 * belong to that shared game and outlast a test, so SetUp resets some of them and the tests set
 * whatever else they depend on. The parameterised fixtures derive from the same base and differ
 * only in their case tables.
 */
#include <gtest/gtest.h>

#include "progress/TutorialProgress.h"

#include <memory>
#include <string>
#include <vector>

#include "ManagerGame.h"
#include "common/TestNames.h"
#include "control/Purchases.h"
#include "engine/PreferenceStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/ColorManager.h"
#include "screens/NavigationSystem.h"
#include "screens/popups/manager/ManagerOffers.h"
#include "state/AnalyticsManager.h"
#include "state/GlobalConstant.h"
#include "state/PrefsHelper.h"

namespace rf {
namespace {

using test::ManagerGame;

// Keeps only the names of events, in the order sent; parameters and user properties are dropped.
class RecordingAnalytics final : public IAnalyticsSink {
public:
    // The name arrives as a view, so it is copied into a string that stays valid after the call.
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>&) override { events.emplace_back(name); }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    long Count(std::string_view name) const { return std::count(events.begin(), events.end(), std::string(name)); }
    std::vector<std::string> events;
};

bool Interactable(ManagerPopupPresenter& popup) {
    return popup.HireButton().GetComponent<Button>()->IsInteractable();
}
float Alpha(ManagerPopupPresenter& popup) {
    return popup.HireButton().GetComponent<CanvasGroup>()->Alpha();
}
// Compares all four channels exactly, so colours that differ only in alpha are not the same.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// One game for the suite: each test starts from a closed popup, the
// tutorial's step at 0 and its end recorded.
class ManagerPopupTest : public ::testing::Test {
protected:
    // Runs once per suite. The parameterised fixtures inherit it, so each of their suites builds a
    // new game after the previous one was released.
    static void SetUpTestSuite() { game = std::make_unique<ManagerGame>(); }
    // Destroys the game at the end of the suite instead of leaving it to static destruction at
    // exit.
    static void TearDownTestSuite() { game.reset(); }
    // The loop ends when CloseTopPopup finds nothing more to close; each popup gets its hide
    // transition before the next is tried.
    void SetUp() override {
        while (game->Main().CloseTopPopup()) game->Settle();
        game->Sim().Tutorial().Reset();
        PrefsHelper::SaveTutorFinished();
        // The flag sits on the popup and would carry over: the warehouse and line cases of the
        // reaction suite end with it still true.
        game->Popup().shouldShowHireTutorial = false;
    }
    // Runs even when a failed ASSERT leaves the test body early, so no later test sends events to
    // a sink that was local to an earlier one.
    void TearDown() override { AnalyticsManager::Install(nullptr); }

    ManagerPopupPresenter& Popup() { return game->Popup(); }
    void SetCash(double amount) { game->State().playerMoney.SetValue(LargeNumber(amount)); }
    // The wait matters to tests that tap by screen position, since the button must have finished
    // its transition. Tests that call Popup().Show directly skip both the opener and the wait.
    void Open(const ManagerInfo& info) {
        game->Main().Opener().ShowManagerPopup(info);
        game->Settle();
    }

    // An offer at a fixed price, quoted against the game's cash.
    static std::function<PurchaseQuote()> PricedAt(double price) {
        // Cash is read at every call, not when the offer is made, so one open offer can turn
        // affordable and back. The game is static, so only the price is captured.
        return [price] { return PurchaseQuote::Of(LargeNumber(price), true, game->State().Money()); };
    }

    static std::unique_ptr<ManagerGame> game;
};
std::unique_ptr<ManagerGame> ManagerPopupTest::game;

struct CashCase {
    const char* name;
    double cash;
    bool affordable;
};

class ManagerPopupCash : public ManagerPopupTest, public ::testing::WithParamInterface<CashCase> {};

// The hire button follows the cash against the offer's price; cash exactly
// equal to the price is enough.
TEST_P(ManagerPopupCash, HireButtonAndPriceFollowTheCash) {
    SetCash(GetParam().cash);
    ManagerInfo info;
    info.quote = PricedAt(1000.0);
    Open(info);
    EXPECT_EQ(Interactable(Popup()), GetParam().affordable);
    EXPECT_FLOAT_EQ(Alpha(Popup()), GetParam().affordable ? 1.0f : ManagerPopupPresenter::kDimmedAlpha);
    const Color expected = GetParam().affordable ? Color{255, 255, 255, 255} : ColorManager::GetRedTextColor();
    EXPECT_TRUE(SameColor(Popup().PriceText().GetColor(), expected));
    EXPECT_EQ(Popup().PriceText().DisplayText(), "1K");
}

// 999.99 and 1000.0 stand on either side of the limit for a price of 1000: the first expects a
// dimmed button and a red price, the second full alpha and white. The price text is "1K" in all
// cases, as it does not depend on the cash.
INSTANTIATE_TEST_SUITE_P(Cash, ManagerPopupCash,
                         ::testing::Values(CashCase{"Below", 999.99, false}, CashCase{"Equal", 1000.0, true},
                                           CashCase{"Above", 250000.0, true}, CashCase{"Broke", 0.0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The money subscription keeps the open popup's button current.
TEST_F(ManagerPopupTest, CashEarnedWhileOpenWakesTheButton) {
    SetCash(10.0);
    ManagerInfo info;
    info.quote = PricedAt(500.0);
    Open(info);
    ASSERT_FALSE(Interactable(Popup()));
    // No frame is run between the change and the check, so the button has to follow within
    // SetValue itself.
    SetCash(500.0);
    EXPECT_TRUE(Interactable(Popup()));
    SetCash(499.0);
    EXPECT_FALSE(Interactable(Popup()));
}

// The station a manager runs, as a case name.
std::string Station(ManagerType type) {
    switch (type) {
        case ManagerType::catwalk:
            return "Line";
        case ManagerType::lift:
            return "Lift";
        case ManagerType::shop:
            return "Warehouse";
    }
    // Reached only for a value outside the enumerators. With no default in the switch, a compiler
    // can still warn about an enumerator that has no case.
    return "Unknown";
}

struct OfferCase {
    ManagerType type;
    const char* title;
};

class ManagerPopupOffer : public ManagerPopupTest, public ::testing::WithParamInterface<OfferCase> {};

// Each offer shows its own manager only, its title, the description broken
// into lines, and the purchase's own quote as the price.
TEST_P(ManagerPopupOffer, ShowsOneManagerWithTheQuotedPrice) {
    Purchases& shop = game->Sim().Shop();
    const ManagerType type = GetParam().type;
    const ManagerInfo info = type == ManagerType::catwalk ? ManagerOffers::ForLine(shop, game->Line(0))
                             : type == ManagerType::lift  ? ManagerOffers::ForLift(shop)
                                                          : ManagerOffers::ForShop(shop);
    Open(info);
    // For the lift offer, for example, the expected states are false, true, false.
    for (ManagerType t : {ManagerType::catwalk, ManagerType::lift, ManagerType::shop})
        EXPECT_EQ(Popup().Picture(t).ActiveSelf(), t == type) << static_cast<int>(t);
    EXPECT_EQ(game->Main().PopupView(MainScene::Popup::Manager).Title().DisplayText(), GetParam().title);
    std::string joined = Popup().DescriptionText().DisplayText();
    EXPECT_NE(joined.find('\n'), std::string::npos);
    // With each break turned back into a space the text must equal the description, so wrapping
    // may swap a space for a break but not add or drop a character.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, info.description);
    // Asked from Purchases directly, so the check does not depend on the quote carried by the
    // offer.
    const PurchaseQuote quote = type == ManagerType::catwalk ? shop.QuoteLineManager(game->Line(0))
                                : type == ManagerType::lift  ? shop.QuoteLiftManager()
                                                             : shop.QuoteWarehouseManager();
    EXPECT_EQ(Popup().PriceText().DisplayText(), Utils::LNToString(quote.price, -1));
}

INSTANTIATE_TEST_SUITE_P(Offers, ManagerPopupOffer,
                         ::testing::Values(OfferCase{ManagerType::catwalk, "Conveyer manager"},
                                           OfferCase{ManagerType::lift, "Elevator manager"},
                                           OfferCase{ManagerType::shop, "Warehouse manager"}),
                         [](const auto& p) { return Station(p.param.type); });

// A tap acts on the offer shown last, not on one shown before it.
TEST_F(ManagerPopupTest, ATapHiresTheOfferShownLast) {
    int shopHires = 0, liftHires = 0;
    ManagerInfo shop;
    shop.managerType = ManagerType::shop;
    shop.onButtonDown = [&] { ++shopHires; };
    ManagerInfo lift;
    lift.managerType = ManagerType::lift;
    lift.onButtonDown = [&] { ++liftHires; };
    SetCash(1.0);
    // The warehouse offer is shown first and then replaced without being closed; a handler left
    // over from it would raise shopHires.
    Popup().Show(shop);
    Open(lift);
    game->TapPixel(game->ScreenCentre(Popup().HireButton()));
    EXPECT_EQ(liftHires, 1);
    EXPECT_EQ(shopHires, 0);
}

// With too little cash the dimmed button does not react; an offer without a
// hire action still closes the popup with the tap sound.
TEST_F(ManagerPopupTest, DimmedButtonIgnoresTapsAndAnEmptyOfferJustCloses) {
    int hires = 0;
    ManagerInfo info;
    info.quote = PricedAt(1e6);
    info.onButtonDown = [&] { ++hires; };
    SetCash(5.0);
    Open(info);
    game->TapPixel(game->ScreenCentre(Popup().HireButton()));
    // Gives a wrongly accepted tap the time to close the popup, so the stack count below would
    // reveal it.
    game->Settle();
    EXPECT_EQ(hires, 0);
    EXPECT_EQ(game->root.Navigation().GetStackCount(), 1);

    ASSERT_TRUE(game->Main().CloseTopPopup());
    game->Settle();
    Open(ManagerInfo{});
    // Sounds add up over the shared game, so the test compares with a count taken just before the
    // tap.
    const long taps = game->TimesPlayed(Audio::buttop_tap);
    game->TapPixel(game->ScreenCentre(Popup().HireButton()));
    game->Settle();
    EXPECT_EQ(game->TimesPlayed(Audio::buttop_tap), taps + 1);
    EXPECT_EQ(game->root.Navigation().GetStackCount(), 0);
}

// Hiring the first line manager before the tutorial is over ends it, once.
TEST_F(ManagerPopupTest, FirstLineManagerEndsTheTutorialOnce) {
    RecordingAnalytics analytics;
    AnalyticsManager::Install(&analytics);
    // SetUp has recorded the tutorial as finished; this puts it back to unfinished so that the
    // first hire can end it.
    PrefsHelper::Store()->SetInt("key_tutor_finished", 0);
    game->State().lineManagerHired = 0;
    std::vector<int> steps;
    Subscription watch = game->Sim().Tutorial().Step().SubscribeChanges([&](const int& s) { steps.push_back(s); });
    ManagerInfo info;
    info.managerType = ManagerType::catwalk;
    // The first round ends the tutorial. The second must add no step change and no event.
    for (int round = 0; round < 2; ++round) {
        Popup().Show(info);
        Popup().HireTap();
    }
    EXPECT_TRUE(PrefsHelper::IsTutorFinished());
    // Still 1 after two hires, so this field acts as a flag and not as a count.
    EXPECT_EQ(game->State().lineManagerHired, 1);
    EXPECT_EQ(steps, std::vector<int>{ManagerPopupPresenter::kTutorialFinishedStep});
    EXPECT_EQ(analytics.Count("finished_tutorial"), 1);
}

// At the tutorial's hire step the button is highlighted, and the arrow's
// place is taken once: moving the button later does not move it.
TEST_F(ManagerPopupTest, HireHighlightArrowIsPlacedOnce) {
    std::vector<Vec3> arrows;
    Popup().SetTutorialHooks({[&](Vec3 at, Node&) { arrows.push_back(at); }, {}});
    ManagerInfo info;
    Popup().Show(info);
    EXPECT_TRUE(arrows.empty());
    game->Sim().Tutorial().SetStep(TutorialSteps::show_hire_button_arrow);
    ASSERT_TRUE(Popup().shouldShowHireTutorial);
    const Vec3 button = Popup().HireButton().WorldPosition();
    // Takes the arrow's place with the button where it belongs; the next Show comes after the
    // button has moved.
    Popup().Show(info);
    const Vec3 old = Popup().HireButton().LocalPosition();
    Popup().HireButton().SetLocalPosition(old.x + 200, old.y + 300);
    Popup().Show(info);
    // Put back before the assertions, since a failed ASSERT would otherwise leave the button
    // displaced for later tests.
    Popup().HireButton().SetLocalPosition(old);
    // The hook runs at both highlighted shows; it is the position that is kept, not the call that
    // is skipped.
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_FLOAT_EQ(arrows[0].y, button.y - ManagerPopupPresenter::kArrowDrop);
    EXPECT_EQ(arrows[0], arrows[1]);
    Popup().SetTutorialHooks({});
}

struct ReactionCase {
    ManagerType type;
    int step;   // -1: unchanged
    int phase;  // -1: unchanged
    bool stillHighlighted;
    // The GameState member that must read 1 after the tap, or nullptr when the case has none to
    // check.
    int GameState::*hiredFlag;
};

class ManagerPopupReaction : public ManagerPopupTest, public ::testing::WithParamInterface<ReactionCase> {};

// The tutorial's reaction to the highlighted hire button, per offer.
TEST_P(ManagerPopupReaction, HighlightedTapMovesTheTutorialOn) {
    const ReactionCase& c = GetParam();
    // A known starting phase, needed because each case ends by storing phase 2.
    PrefsHelper::SaveTutorPhaseFinished(0);
    game->State().liftManagerHired = 0;
    game->State().shopManagerHired = 0;
    int hardEnded = 0;
    Popup().SetTutorialHooks({{}, [&] { ++hardEnded; }});
    // Set before Show, so the popup is already at the hire step when the offer appears.
    game->Sim().Tutorial().SetStep(TutorialSteps::show_hire_button_arrow);
    ManagerInfo info;
    info.managerType = c.type;
    Popup().Show(info);
    Popup().OnHighlightedHireTap();
    EXPECT_EQ(game->Sim().Tutorial().CurrentStep(),
              c.step < 0 ? ManagerPopupPresenter::kShowHireButtonArrowStep : c.step);
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), c.phase < 0 ? 0 : c.phase);
    EXPECT_EQ(Popup().shouldShowHireTutorial, c.stillHighlighted);
    // A step of -1 also means that the tutorial's end hook must not be called.
    EXPECT_EQ(hardEnded, c.step < 0 ? 0 : 1);
    if (c.hiredFlag != nullptr) {
        EXPECT_EQ(game->State().*c.hiredFlag, 1);
    }
    // The hook refers to the local counter, so it is removed before the counter goes out of scope.
    Popup().SetTutorialHooks({});
    PrefsHelper::SaveTutorPhaseFinished(2);
}

// The lift moves to step 14 and phase 2 and drops the highlight; the warehouse moves to step 10
// and phase 1 and keeps it. The line offer leaves the step, phase 0 and the highlight as they
// were.
INSTANTIATE_TEST_SUITE_P(Offers, ManagerPopupReaction,
                         ::testing::Values(ReactionCase{ManagerType::lift, 14, 2, false, &GameState::liftManagerHired},
                                           ReactionCase{ManagerType::shop, 10, 1, true, &GameState::shopManagerHired},
                                           ReactionCase{ManagerType::catwalk, -1, -1, true, nullptr}),
                         [](const auto& p) { return Station(p.param.type); });

}  // namespace
}  // namespace rf
