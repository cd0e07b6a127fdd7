// The controller over the real line system and delivery system, with the
// headless views the game ships: the offline settlement and the welcome-back
// offer as the player sees them.
#include "ControllerFixture.h"
#include "control/headless/HeadlessCatwalkPool.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "production/MinerGeneratorFactory.h"
#include "production/MinerSystem.h"
#include "settings/SettingsLoader.h"
#include "transport/DeliverySystem.h"
#include "transport/PorterFactory.h"

namespace rf::test {
namespace {

// Holds everything a whole scene needs and leaves building it to BuildScene, so that a test can
// change the loaded state first. The time away is moved only on the clock, and the results are
// read from the player's cash and from the recording doubles.
class ControllerAssemblyTest : public ControllerEnvironment {
protected:
    ControllerAssemblyTest() {
        settings = SettingsLoader::LoadFile(SettingsLoader::DefaultSettingsFile()).games;
        manager = std::make_unique<SaveManager>(
            std::make_unique<LocalSaveController>(kPassPhrase, folder.Path(), &scheduler));
        playerData = std::make_unique<PlayerData>(settings, *manager);
        // The load completes through the storage's work and callbacks on the scheduler, so both
        // are pumped in turn; advancing by 0 runs what is due without moving game time. The limit
        // of 100 ends the loop when a load never completes, and BuildScene then reports it.
        for (int i = 0; i < 100 && !playerData->IsDataReady().Value(); ++i) {
            manager->Controller().Storage().Flush();
            scheduler.Advance(0.0);
        }
        PrefsHelper::SaveTutorPhaseFinished(2);
        PrefsHelper::SaveTutorFinished();
    }
    // The controller was constructed over both systems, so it has to go first; the members' own
    // reverse order would destroy it after them. The checks for null cover a test that ended
    // before BuildScene. The last flush finishes pending writes while the folder still exists.
    ~ControllerAssemblyTest() override {
        controller.reset();
        if (delivery) delivery->Dispose();
        delivery.reset();
        if (miner) miner->Dispose();
        miner.reset();
        manager->Controller().Storage().Flush();
    }

    // Valid only once the player data is ready, because the current state is dereferenced
    // unchecked.
    GameState& State() { return *playerData->GetCurrentState(); }

    // The lift, every delivery man and line 0 on managers (or not the lift).
    void HireManagers(bool lift) {
        State().porterState->is_auto = lift;
        for (auto& m : *State().deliveryManStates) m->is_auto = true;
        (*State().catwalkStates)[0]->is_auto = true;
    }

    // The main scene, built in the composition root's order.
    void BuildScene() {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(playerData->IsDataReady().Value());
        // The controller is created first because the line system and the porter factory take it,
        // but it is wired up last, when both systems are constructed and can be handed to it.
        controller = std::make_unique<GameController>(scheduler, frameTime, random);
        miner = std::make_unique<MinerSystem>(*playerData, generatorFactory, catwalkPool);
        miner->SetSaveRequester(controller.get());
        miner->Construct();
        porterFactory = std::make_unique<PorterFactory>(scheduler, *controller, *playerData);
        delivery =
            std::make_unique<DeliverySystem>(*playerData, *porterFactory, deliveryManPool, liftView, warehouseView);
        delivery->Construct();
        controller->Construct(*playerData, *miner, *delivery, scenes, navigation, notifications);
        // One full frame, timers before the controller, so that work put off to the first frame is
        // done before a test begins to measure.
        scheduler.Advance(1.0 / 60);
        controller->Update(1.0f / 60);
    }

    // The settlement runs inside the second call, so its money can be read right after this
    // returns. The scheduler stands still throughout: no timer fires for the time away.
    void GoAway(int64_t seconds) {
        controller->OnApplicationPause(true);
        clock.Advance(seconds);
        controller->OnApplicationPause(false);
    }

    // Declared first, so it is removed last, after everything that may still write into it.
    TempFolder folder;
    std::vector<GameSettings> settings;
    std::unique_ptr<SaveManager> manager;
    std::unique_ptr<PlayerData> playerData;
    MinerGeneratorFactory generatorFactory;
    HeadlessCatwalkPool catwalkPool;
    HeadlessDeliveryManPool deliveryManPool;
    HeadlessPorterPresenter liftView;
    HeadlessDeliveryPresenter warehouseView;
    RecordingSceneManager scenes;
    RecordingNavigation navigation;
    RecordingNotifications notifications;
    std::unique_ptr<GameController> controller;
    std::unique_ptr<MinerSystem> miner;
    std::unique_ptr<PorterFactory> porterFactory;
    std::unique_ptr<DeliverySystem> delivery;
};

struct AbsenceCase {
    const char* name;
    int64_t secondsAway;
    bool liftManager;
    bool offer;
};

class WelcomeBackTest : public ControllerAssemblyTest, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(WelcomeBackTest, TheOfferFollowsTheTimeAwayAndTheManagers) {
    const AbsenceCase& c = GetParam();
    HireManagers(c.liftManager);
    State().DeliveryState->warehousMoney.SetValue(LargeNumber(5000.0));
    BuildScene();
    ASSERT_TRUE(navigation.welcomeBacks.empty()) << "a new game has no time to settle";
    // Taken after the scene is built, so the first frame cannot count as offline income.
    const LargeNumber cashBefore = State().playerMoney.Value();

    GoAway(c.secondsAway);
    EXPECT_EQ(miner->getLastTimeSkip(), c.secondsAway);
    EXPECT_TRUE(controller->NeedSave()) << "the settled money is worth a save";
    const LargeNumber earned = LargeNumber::SubNonAlloc({}, State().playerMoney.Value(), cashBefore);
    EXPECT_FALSE(earned.IsZero()) << "the delivery men brought the warehouse stock in";

    // The offer is looked for a frame after the return, unlike the money, which is checked at
    // once.
    scheduler.Advance(1.0 / 60);
    controller->Update(1.0f / 60);
    ASSERT_EQ(navigation.welcomeBacks.size(), c.offer ? 1u : 0u);
    if (c.offer) {
        EXPECT_EQ(navigation.welcomeBacks[0].timeSpent, c.secondsAway);
        EXPECT_EQ(navigation.welcomeBacks[0].minedOffline, earned) << "the offer shows what reached the cash";
    }
}

// The limit lies just above a minute: 60 seconds away bring no offer, 61 do. Without the lift
// manager even two hours bring none, yet the settlement itself still pays, since the checks on the
// earned money run for every case.
INSTANTIATE_TEST_SUITE_P(Absences, WelcomeBackTest,
                         ::testing::Values(AbsenceCase{"FortyFiveMinutes", 2700, true, true},
                                           AbsenceCase{"FiftySeconds", 50, true, false},
                                           AbsenceCase{"SixtySeconds", 60, true, false},
                                           AbsenceCase{"SixtyOneSeconds", 61, true, true},
                                           AbsenceCase{"TwoHoursWithoutLiftManager", 7200, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct BoostedAbsenceCase {
    const char* name;
    int64_t leftBeforeLeaving;  // seconds the ads booster still had
    double expectedCash;
};

class BoostedAbsenceTest : public ControllerAssemblyTest, public ::testing::WithParamInterface<BoostedAbsenceCase> {};

TEST_P(BoostedAbsenceTest, TheBoosterIsCreditedForThePartOfTheAbsenceItRan) {
    const BoostedAbsenceCase& c = GetParam();
    HireManagers(true);
    BuildScene();
    // Only the warehouse stock moves: the lines hold nothing.
    State().DeliveryState->warehousMoney.SetValue(LargeNumber(10000.0));
    // From zero, the final cash is exactly what the absence brought in.
    State().playerMoney.SetValue(LargeNumber());
    controller->AddBoosterToState(2.0f, 7200, true);
    // Uses up the booster before leaving: for 1800 seconds left the clock moves 7200 - 1800 =
    // 5400. For 7200 it does not move at all.
    clock.Advance(7200 - c.leftBeforeLeaving);

    GoAway(3600);
    EXPECT_TRUE(State().DeliveryState->warehousMoney.Value().IsZero()) << "the whole stock was carried";
    EXPECT_EQ(State().playerMoney.Value(), LargeNumber(c.expectedCash));
}

// The stock is worth 10000 unboosted. A factor of 2 over 1800 of the 3600 seconds gives half at
// double and half at single value, 10000 + 5000 = 15000. With 7200 seconds left the booster covers
// the whole absence, but no more than that: 20000.
INSTANTIATE_TEST_SUITE_P(Boosters, BoostedAbsenceTest,
                         ::testing::Values(BoostedAbsenceCase{"HalfOfTheAbsence", 1800, 15000.0},
                                           BoostedAbsenceCase{"LongerThanTheAbsence", 7200, 20000.0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rf::test
