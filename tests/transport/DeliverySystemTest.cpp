/*
 * Checks how DeliverySystem builds, upgrades, automates and replaces the lift and the delivery
 * men. Each test begins with the new game that TransportFixture loads, may edit its records, and
 * then calls Start, since the carriers are built from those records. Recording views take the
 * place of the screen and keep what they were told. Game time stands still until a test advances
 * the scheduler, directly or through Frames. The expected amounts follow from SmallSettings: the
 * lift carries 100 and a man 50, doubling per level, and level 3 hires a second man.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "transport/DeliverySystem.h"
#include "transport/TransportFixture.h"

namespace rf::test {
namespace {

class DeliverySystemTest : public TransportFixture {
protected:
    // Builds the system over the game as it stands.
    DeliverySystem& Start() {
        system = std::make_unique<DeliverySystem>(*playerData, *factory, manViews, liftView, warehouseView);
        system->SetPlaySound([this](std::string_view name) { sounds.emplace_back(name); });
        // The fixture has already waited for the player data, so the carriers exist as soon as
        // this returns; no frame is needed.
        system->Construct();
        return *system;
    }

    // Timers run before the system in a frame, as in Run. The time is rounded to whole frames: 0.9
    // s at 0.05 gives 18.
    void Frames(double seconds, float dt = 0.05f) {
        Run(
            seconds, [&](float d) { system->Update(d); }, dt);
    }

    Porter& Man(std::size_t i) { return *system->DeliveryManPorters().at(i); }

    // The system goes first: it was built on the factory and player data that the base TearDown
    // destroys.
    void TearDown() override {
        system.reset();
        TransportFixture::TearDown();
    }

    LiftViewRecorder liftView;
    ManViewFactoryRecorder manViews;
    WarehouseViewRecorder warehouseView;
    std::vector<std::string> sounds;
    std::unique_ptr<DeliverySystem> system;
};

TEST_F(DeliverySystemTest, BuildsTheCarriersWhenTheDataIsReady) {
    FirstManRecord().is_auto = true;  // would set off at once on its own
    DeliverySystem& s = Start();

    EXPECT_TRUE(s.Prepared().Value());
    ASSERT_NE(s.GetMainPorter(), nullptr);
    EXPECT_EQ(liftView.porters, std::vector<Porter*>{s.GetMainPorter()});
    // Same address, not just equal values: the carrier works directly on the game's record, so
    // what it changes, the game holds.
    EXPECT_EQ(&s.GetMainPorter()->State(), Game().porterState.get());
    ASSERT_EQ(s.DeliveryManPorters().size(), 1u);
    ASSERT_EQ(s.DeliveryManPresenters().size(), 1u);
    EXPECT_EQ(s.DeliveryManPresenters()[0], manViews.views[0].get());
    EXPECT_EQ(manViews.views[0]->porter, &Man(0));
    EXPECT_EQ(Man(0).GetStateName(), StateNames::Idle);
    EXPECT_TRUE(Man(0).isIdleOnWarehouse);
    EXPECT_EQ(Man(0).State().progressDistance.Value(), 1.0f);
    EXPECT_EQ(manViews.views[0]->shiftCalls, 0);  // one man: no shift
    EXPECT_EQ(warehouseView.state, &Warehouse());
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), LargeNumber(50.0));
    // The rate here is a fifth of the total capacity: 50 gives 10, and in later tests 100 gives 20
    // and 400 gives 80.
    EXPECT_EQ(s.ShopDeliveryAps().Value(), LargeNumber(10.0));
}

TEST_F(DeliverySystemTest, LiftSourcesIncludeLinesBoughtLater) {
    DeliverySystem& s = Start();
    OpenLine(0, 10.0);
    OpenLine(1, 20.0);  // bought after the system started
    // Nothing has automated the lift here, so its ride is started by hand.
    s.GetMainPorter()->TryToActivate(nullptr);
    Porter& lift = *s.GetMainPorter();
    ASSERT_TRUE(RunUntil(lift, [&] { return lift.GetStateName() == StateNames::Uploading; }));
    // 10 + 20 fits under the lift's 100. It is read at the first moment of Uploading, before the
    // money is handed over.
    EXPECT_EQ(lift.State().Money(), LargeNumber(30.0));
}

TEST_F(DeliverySystemTest, HiringLevelAddsAnAutomaticManWhoSetsOffAfterOneSecond) {
    FirstManRecord().porterLevel = 2;
    DeliverySystem& s = Start();
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), LargeNumber(100.0));
    // Level 3 hires: 200 for the first man and 200 for the new one.
    EXPECT_EQ(s.CalculateNextLevelDeliveryCapacity(), LargeNumber(400.0));
    const int refreshes = warehouseView.setStateCalls;

    s.UpgradeDeliveryManToNextLevel();

    ASSERT_EQ(s.DeliveryManPorters().size(), 2u);
    ASSERT_EQ(Game().deliveryManStates->size(), 2u);
    Porter& hired = Man(1);
    EXPECT_EQ(Man(0).State().porterLevel, 3);
    EXPECT_EQ(hired.State().porterLevel, 3);
    EXPECT_TRUE(hired.State().is_auto);
    EXPECT_FALSE(Man(0).State().is_auto);
    EXPECT_EQ(hired.State().startTimeDelay, 1.0f);
    EXPECT_EQ(hired.GetStateName(), StateNames::Idle);
    EXPECT_TRUE(hired.isIdleOnWarehouse);
    EXPECT_EQ(hired.State().progressDistance.Value(), 1.0f);

    ASSERT_EQ(manViews.views.size(), 2u);
    EXPECT_EQ(manViews.views[0]->shift[0], -0.2f);
    EXPECT_EQ(manViews.views[1]->shift[0], 0.2f);
    EXPECT_EQ(manViews.views[0]->shift[1], 0.0f);
    EXPECT_EQ(manViews.views[1]->shift[2], 0.0f);
    EXPECT_EQ(manViews.views[0]->layer, 0);
    EXPECT_EQ(manViews.views[1]->layer, 1);

    // Two men of 200 each: double what the first alone now carries.
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), Man(0).Capacity().Value() * 2.0);
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), LargeNumber(400.0));
    EXPECT_EQ(s.ShopDeliveryAps().Value(), LargeNumber(80.0));
    EXPECT_EQ(sounds, std::vector<std::string>{"milestone_reached"});
    EXPECT_EQ(warehouseView.setStateCalls, refreshes + 1);

    // 0.9 s stays inside the 1 s delay; the next 0.2 s passes it, at 1.1 s in all. The margins
    // keep float rounding of the frames from deciding the result.
    Frames(0.9);
    EXPECT_EQ(hired.GetStateName(), StateNames::Idle);
    Frames(0.2);
    EXPECT_NE(hired.GetStateName(), StateNames::Idle);
    EXPECT_EQ(Man(0).GetStateName(), StateNames::Idle);
}

TEST_F(DeliverySystemTest, UpgradeBelowAHiringLevelOnlyRaisesTheLevel) {
    DeliverySystem& s = Start();
    // Level 2 doubles 50 to 100; hiring waits for level 3, so there is no second man and no
    // milestone sound.
    EXPECT_EQ(s.CalculateNextLevelDeliveryCapacity(), LargeNumber(100.0));
    const int refreshes = warehouseView.setStateCalls;
    s.UpgradeDeliveryManToNextLevel();
    EXPECT_EQ(s.DeliveryManPorters().size(), 1u);
    EXPECT_EQ(Man(0).State().porterLevel, 2);
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), LargeNumber(100.0));
    EXPECT_EQ(s.ShopDeliveryAps().Value(), LargeNumber(20.0));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(warehouseView.setStateCalls, refreshes + 1);
}

TEST_F(DeliverySystemTest, TwoSavedMenAreShiftedApartAndUpgradedTogether) {
    // Added before Start, the second record is a man from the save, not a hired one; he must get
    // the same shift as after hiring.
    Game().CreateNewDeliveryManState();
    DeliverySystem& s = Start();
    ASSERT_EQ(manViews.views.size(), 2u);
    EXPECT_EQ(manViews.views[0]->shift[0], -0.2f);
    EXPECT_EQ(manViews.views[1]->shift[0], 0.2f);
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), LargeNumber(100.0));

    // One call raises both men, from 2 x 50 to 2 x 100, so their levels stay equal.
    s.UpgradeDeliveryManToNextLevel();
    EXPECT_EQ(Man(0).State().porterLevel, 2);
    EXPECT_EQ(Man(1).State().porterLevel, 2);
    EXPECT_EQ(s.TotalDeliveryCapacity().Value(), LargeNumber(200.0));
}

TEST_F(DeliverySystemTest, LiftUpgradeRaisesTheLiftAndRefreshesTheWarehouse) {
    DeliverySystem& s = Start();
    const int refreshes = warehouseView.setStateCalls;
    s.UpgradeMainPorterToNextLevel();
    EXPECT_EQ(s.GetMainPorter()->State().porterLevel, 2);
    EXPECT_EQ(s.GetMainPorter()->Capacity().Value(), LargeNumber(200.0));
    EXPECT_EQ(warehouseView.setStateCalls, refreshes + 1);
}

TEST_F(DeliverySystemTest, ShopManagerWithAnEmptyWarehouseOnlySetsAutomation) {
    DeliverySystem& s = Start();
    s.WarehouseManagerBought();
    EXPECT_TRUE(Man(0).State().is_auto);
    // A full second of frames shows that automation alone does not send a man to an empty
    // warehouse; the money added next does, within two frames.
    Frames(1.0);
    EXPECT_EQ(Man(0).GetStateName(), StateNames::Idle);

    Warehouse().IncrementMoney(LargeNumber(30.0));
    Frames(0.1);
    EXPECT_EQ(Man(0).GetStateName(), StateNames::Downloading);
}

TEST_F(DeliverySystemTest, ShopManagerWithStockStartsTheMen) {
    Warehouse().IncrementMoney(LargeNumber(30.0));
    DeliverySystem& s = Start();
    s.WarehouseManagerBought();
    // A zero step runs what is due now without passing time. No Update follows, so the start must
    // come from the purchase itself.
    scheduler.Advance(0.0);
    EXPECT_EQ(Man(0).GetStateName(), StateNames::Downloading);
}

TEST_F(DeliverySystemTest, LiftManagerStartsAnIdleLiftAtOnce) {
    DeliverySystem& s = Start();
    Porter& lift = *s.GetMainPorter();
    ASSERT_EQ(lift.GetStateName(), StateNames::Idle);
    s.LiftManagerBought();
    EXPECT_TRUE(lift.State().is_auto);
    scheduler.Advance(0.0);
    EXPECT_EQ(lift.GetStateName(), StateNames::Moving);
    EXPECT_FALSE(lift.IsGoHome());
}

TEST_F(DeliverySystemTest, UpdateArrowsGoToTheWarehouseView) {
    DeliverySystem& s = Start();
    s.LiftUpdateEnabled(true);
    s.WarehouseUpdateEnabled(true);
    // The recorder keeps the lift's arrow as warehouseArrow and the warehouse's as shopArrow, so
    // the names cross over here.
    EXPECT_TRUE(warehouseView.warehouseArrow);
    EXPECT_TRUE(warehouseView.shopArrow);
    s.WarehouseUpdateEnabled(false);
    EXPECT_FALSE(warehouseView.shopArrow);
}

TEST_F(DeliverySystemTest, OfflineLiftFillsTheWarehouseBeforeTheMenCarry) {
    OpenLine(0, 100.0);
    Game().porterState->is_auto = true;
    FirstManRecord().is_auto = true;
    Game().CreateNewDeliveryManState();  // copies is_auto
    DeliverySystem& s = Start();
    const LargeNumber cash = Game().Money();
    std::vector<LargeNumber> reports;

    // The lift brings the 100 in one 10 s cycle; then the first man runs his
    // whole 30 s and carries it all in two trips, leaving nothing for the second.
    s.DeliverOfflineMoney(30, {}, [&](const LargeNumber& total) { reports.push_back(total); });

    EXPECT_TRUE(Line(0).Money().IsZero());
    EXPECT_TRUE(Warehouse().Money().IsZero());
    // Two trips of 50 empty the warehouse, so the second man finds nothing; the report comes once
    // with the total, not once per man.
    EXPECT_EQ(Man(0).OfflineProfitSwapRP().Value(), LargeNumber(100.0));
    EXPECT_TRUE(Man(1).OfflineProfitSwapRP().Value().IsZero());
    EXPECT_EQ(reports, std::vector<LargeNumber>{LargeNumber(100.0)});
    EXPECT_EQ(Game().Money(), cash + LargeNumber(100.0));
}

TEST_F(DeliverySystemTest, OfflineReportIncludesBoostersAndIsMadeOncePerRun) {
    Warehouse().IncrementMoney(LargeNumber(50.0));
    FirstManRecord().is_auto = true;
    DeliverySystem& s = Start();
    std::vector<LargeNumber> first;
    std::vector<LargeNumber> second;

    // The booster's factor 2 covers all 30 s of the run, so the 50 carried count as 100.
    s.DeliverOfflineMoney(30, {{2.0f, 30}}, [&](const LargeNumber& t) { first.push_back(t); });
    EXPECT_EQ(first, std::vector<LargeNumber>{LargeNumber(100.0)});

    Warehouse().IncrementMoney(LargeNumber(50.0));
    s.DeliverOfflineMoney(30, {}, [&](const LargeNumber& t) { second.push_back(t); });
    // The first callback is not kept for later runs: the second run reports to its own callback
    // alone, and without the booster.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, std::vector<LargeNumber>{LargeNumber(50.0)});
}

TEST_F(DeliverySystemTest, ReloadReplacesTheCarriers) {
    DeliverySystem& s = Start();
    // Good until the sign-in below, which leads to new carriers; it must not be used after that.
    Porter* oldLift = s.GetMainPorter();
    ASSERT_NE(oldLift, nullptr);

    playerData->ClearState();
    // Their records are gone: the old carriers stop and nothing runs.
    EXPECT_FALSE(oldLift->HasState());
    Frames(0.1);
    // With no game loaded these calls must do nothing, and the capacity comes back as zero.
    s.UpgradeDeliveryManToNextLevel();
    s.LiftManagerBought();
    EXPECT_TRUE(s.CalculateNextLevelDeliveryCapacity().IsZero());
    playerData->TryToSignIn();
    ASSERT_TRUE(WaitForData());

    EXPECT_EQ(s.DeliveryManPorters().size(), 1u);
    EXPECT_EQ(s.DeliveryManPresenters().size(), 1u);
    // The recording factory owns the view, so it can still be inspected after the system has let
    // it go.
    EXPECT_TRUE(manViews.views[0]->disposed);
    EXPECT_EQ(&s.GetMainPorter()->State(), Game().porterState.get());
    EXPECT_EQ(liftView.porters.size(), 2u);
    Frames(0.1);
}

TEST_F(DeliverySystemTest, DisposeStopsListeningToThePlayerData) {
    DeliverySystem& s = Start();
    s.Dispose();
    playerData->ClearState();
    playerData->TryToSignIn();
    ASSERT_TRUE(WaitForData());
    // The reload finished, yet the lists did not grow: the disposed system built no new carriers.
    EXPECT_EQ(liftView.porters.size(), 1u);
    EXPECT_EQ(manViews.views.size(), 1u);
}

}  // namespace
}  // namespace rf::test
