/*
 * Tests that opening requests reach their popups through a real NavigationSystem and real
 * ScreenPresenters, with fakes for the roots and the sounds. A request plays its sound, if it has
 * one, and hands its record over as std::any, which the popup here keeps for the test to read. For
 * the model and manager popups, tutorial progress saved through the global PrefsHelper decides
 * whether they move to the front. Transitions run on the fixture's scheduler, so time has to pass
 * between two requests.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "production/MinerGenerator.h"
#include "screens/MainScreenNavigationSystem.h"
#include "screens/PopupHideTransition.h"
#include "screens/PopupShowTransition.h"
#include "screens/ScreenFakes.h"
#include "state/PrefsHelper.h"

namespace rf {
namespace {

using test::FakeRoot;
using test::RecordingEffects;

// Pairs a fake root with a presenter that has the real transitions. The root is declared first
// because the screen is built on it, and the object must stay where it was built, since the
// callback captures this.
struct OpenerPopup {
    OpenerPopup(Scheduler& scheduler, std::string name) : root(std::move(name)), screen(root, scheduler) {
        screen.OnShowTransitionAnimation = std::make_unique<PopupShowTransition>(root, scheduler);
        screen.OnHideTransitionAnimation = std::make_unique<PopupHideTransition>(root, scheduler);
        screen.OnShowCallback = [this](const std::any& data) { received = data; };
    }
    FakeRoot root;
    ScreenPresenter screen;
    // Empty until the first show. A by-value any_cast throws unless it names the exact stored
    // type, so the tests also fix the type each record travels as.
    std::any received;
};

class MainScreenNavigationTest : public ::testing::Test {
public:
    // Runs after the members are built, so the store is in place for the test body but not yet
    // while opener is constructed.
    MainScreenNavigationTest() { PrefsHelper::Install(&prefs); }
    // Runs before the members are destroyed, so PrefsHelper lets go of prefs while it still
    // exists.
    ~MainScreenNavigationTest() override { PrefsHelper::Install(nullptr); }

    MainScreenNavigationSystem::Popups Popups() {
        MainScreenNavigationSystem::Popups p;
        p.upgradeLiftPopup = &elevator.screen;
        p.upgradeWarehousePopup = &shop.screen;
        p.upgradeCatwalkPopup = &catwalk.screen;
        p.unlockCatwalkPopup = &unlock.screen;
        p.managerPopup = &manager.screen;
        p.welcomeBackPopup = &welcome.screen;
        p.infoPopup = &info.screen;
        p.overlayController = &overlay;
        return p;
    }

    // GoogleTest builds a new fixture for each test, so tutorial progress saved by one is not seen
    // by the next.
    PreferenceStore prefs = PreferenceStore::InMemory();
    Scheduler scheduler;
    RecordingEffects effects;
    NavigationSystem nav{effects};
    OpenerPopup elevator{scheduler, "Elevator"}, shop{scheduler, "Shop"}, catwalk{scheduler, "Catwalk"},
        unlock{scheduler, "Unlock"}, manager{scheduler, "Manager"}, welcome{scheduler, "Welcome"},
        info{scheduler, "Info"};
    FakeRoot overlay{"Overlay", false};
    // Declared after the popups and the overlay because its initialiser calls Popups(), which
    // takes their addresses.
    MainScreenNavigationSystem opener{nav, effects, Popups()};
    GameSettings gameSettings;
    MinerSettings minerSettings;
};

struct OpenCase {
    const char* name;
    // Rows are built before any fixture exists, so they take it as an argument here and name its
    // popup by a pointer to member. Both need the fixture's members to be public.
    std::function<void(MainScreenNavigationTest&)> open;
    OpenerPopup MainScreenNavigationTest::*popup;
    std::vector<Audio> sounds;
    bool toFront;
};

std::ostream& operator<<(std::ostream& os, const OpenCase& c) {
    return os << c.name;
}

class OpenerTest : public MainScreenNavigationTest, public ::testing::WithParamInterface<OpenCase> {};

// Tutorial over: each popup with its sound, brought to the front or not.
TEST_P(OpenerTest, OpensItsPopupWithItsSound) {
    // Meets two separate conditions: the model popup depends on the saved phase and the manager
    // popup on the finished tutorial, as the tests below show one at a time.
    PrefsHelper::SaveTutorPhaseFinished(2);
    PrefsHelper::SaveTutorFinished();
    const auto& c = GetParam();
    c.open(*this);
    OpenerPopup& popup = this->*c.popup;
    EXPECT_EQ(effects.played, c.sounds);
    EXPECT_EQ(nav.Top(), &popup.screen);
    // The scheduler has not been advanced: the stack and this flag change with the request itself,
    // before the show transition runs.
    EXPECT_TRUE(popup.screen.isOnPosition);
    EXPECT_EQ(popup.root.toFront > 0, c.toFront);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, OpenerTest,
    ::testing::Values(OpenCase{"UpgradeLift",
                               [](MainScreenNavigationTest& f) { f.opener.ShowUpgradeLift(); },
                               &MainScreenNavigationTest::elevator,
                               {Audio::elevator_open_alternative},
                               true},
                      OpenCase{"UpgradeWarehouse",
                               [](MainScreenNavigationTest& f) { f.opener.ShowUpgradeWarehouse(); },
                               &MainScreenNavigationTest::shop,
                               {Audio::shop_open},
                               true},
                      OpenCase{"UpgradeModel",
                               [](MainScreenNavigationTest& f) {
                                   MinerGenerator generator(f.gameSettings, f.minerSettings);
                                   f.opener.ShowUpgradeModelPopup(generator);
                               },
                               &MainScreenNavigationTest::catwalk,
                               {Audio::conveyer_opened},
                               true},
                      OpenCase{"UnlockCatwalk",
                               [](MainScreenNavigationTest& f) { f.opener.ShowUnlockCatwalk(f.minerSettings); },
                               &MainScreenNavigationTest::unlock,
                               {},
                               false},
                      OpenCase{"Manager",
                               [](MainScreenNavigationTest& f) { f.opener.ShowManagerPopup(ManagerInfo{}); },
                               &MainScreenNavigationTest::manager,
                               {},
                               true},
                      OpenCase{"WelcomeBack",
                               [](MainScreenNavigationTest& f) { f.opener.ShowWelcomeBack(WelcomeBackData{}); },
                               &MainScreenNavigationTest::welcome,
                               {},
                               true},
                      OpenCase{"Info",
                               [](MainScreenNavigationTest& f) { f.opener.ShowInfoPopup(InfoPopupData{}); },
                               &MainScreenNavigationTest::info,
                               {},
                               true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainScreenNavigationTest, LinePopupStaysInPlaceDuringTheFirstTutorialPhase) {
    MinerGenerator generator(gameSettings, minerSettings);
    opener.ShowUpgradeModelPopup(generator);
    EXPECT_EQ(catwalk.root.toFront, 0);
    EXPECT_EQ(std::any_cast<IMinerGenerator*>(catwalk.received), &generator);

    opener.CloseCurrentScreen();
    scheduler.Advance(0.3);
    // One finished phase is enough for this popup; the tutorial as a whole is still unfinished.
    PrefsHelper::SaveTutorPhaseFinished(1);
    opener.ShowUpgradeModelPopup(generator);
    EXPECT_GT(catwalk.root.toFront, 0);
}

TEST_F(MainScreenNavigationTest, ManagerPopupComesToTheFrontOnlyOnceTheTutorialIsFinished) {
    ManagerInfo offer;
    offer.description = "Hire a manager to run the Warehouse automatically.";
    offer.managerType = ManagerType::shop;
    opener.ShowManagerPopup(offer);
    EXPECT_EQ(manager.root.toFront, 0);
    EXPECT_EQ(std::any_cast<ManagerInfo>(manager.received).managerType, ManagerType::shop);

    opener.CloseCurrentScreen();
    scheduler.Advance(0.3);
    // Saved without any phase, so the finished flag alone brings the popup forward.
    PrefsHelper::SaveTutorFinished();
    opener.ShowManagerPopup(offer);
    EXPECT_GT(manager.root.toFront, 0);
}

TEST_F(MainScreenNavigationTest, PopupsReceiveTheirRecords) {
    opener.ShowUnlockCatwalk(minerSettings);
    // The popup gets the address of the fixture's own settings, while the two records below arrive
    // as values.
    EXPECT_EQ(std::any_cast<const MinerSettings*>(unlock.received), &minerSettings);
    // Without this wait the next request would come during the running show and be dropped. The
    // earlier popup may stay open, as screens stack.
    scheduler.Advance(0.3);

    WelcomeBackData data;
    data.timeSpent = 3600;
    opener.ShowWelcomeBack(data);
    EXPECT_EQ(std::any_cast<WelcomeBackData>(welcome.received).timeSpent, 3600);
    scheduler.Advance(0.3);

    opener.ShowInfoPopup(InfoPopupData{"Boost", "Twice the income", nullptr});
    EXPECT_EQ(std::any_cast<InfoPopupData>(info.received).title, "Boost");
}

TEST_F(MainScreenNavigationTest, TheSoundPlaysEvenWhenTheRequestIsDropped) {
    opener.ShowUpgradeWarehouse();
    // No time has passed, so this request meets the shop's unfinished show: the navigation drops
    // it, yet its sound is in the list.
    opener.ShowUpgradeLift();
    EXPECT_EQ(effects.played, (std::vector<Audio>{Audio::shop_open, Audio::elevator_open_alternative}));
    EXPECT_EQ(nav.GetStackCount(), 1);
    EXPECT_FALSE(elevator.screen.isOnPosition);
}

TEST_F(MainScreenNavigationTest, CloseCurrentScreenForceClosesWithoutSound) {
    opener.ShowUpgradeWarehouse();
    scheduler.Advance(0.3);
    // Forgets shop_open, so the empty list at the end speaks for the close alone.
    effects.played.clear();
    opener.CloseCurrentScreen();
    // Checked without advancing the scheduler: a force close empties the stack and hides the root
    // at once, with no fade to wait for.
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_FLOAT_EQ(shop.root.group.alpha, 0.0f);
    EXPECT_TRUE(effects.played.empty());
}

TEST_F(MainScreenNavigationTest, OverlayGoesThroughTheNavigation) {
    opener.EnableOverlay(true);
    EXPECT_FLOAT_EQ(overlay.group.alpha, 1.0f);
    EXPECT_EQ(overlay.toFront, 1);
    opener.EnableOverlay(false);
    EXPECT_FALSE(overlay.group.blocks);
}

TEST(MainScreenNavigationUnset, AMissingPopupIsNotOpened) {
    Scheduler scheduler;
    RecordingEffects effects;
    NavigationSystem nav{effects};
    // The empty braces set no popup and no overlay; both requests below must return with nothing
    // on the stack.
    MainScreenNavigationSystem opener(nav, effects, {});
    opener.ShowWelcomeBack(WelcomeBackData{});
    opener.EnableOverlay(true);
    EXPECT_EQ(nav.GetStackCount(), 0);
}

}  // namespace
}  // namespace rf
