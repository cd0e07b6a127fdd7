/*
 * Checks how a generator is tied to its saved state: what SetState restores, and what Own,
 * Activate and SetAutomaticMiner write back. The generator works on the caller's CatwalkState
 * itself, so a test can prepare that record, bind it and then read changes from either side. Cycle
 * starts are stamped from the fake clock, which makes the expected times exact.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GeneratorFixture.h"

namespace rf::test {
namespace {

using StateTest = GeneratorFixture;

// Restoring a saved line: which lines run again, and how far into their
// cycle. P = 2 s; the cycle had run lastSaveTime - started_at seconds.
struct RestoreCase {
    const char* name;
    bool owned;
    bool automatic;
    int startedAt;
    int lastSaveTime;
    bool active;
    double capacitors;
    friend std::ostream& operator<<(std::ostream& os, const RestoreCase& c) { return os << c.name; }
};

class SetStateRestore : public GeneratorFixture, public ::testing::WithParamInterface<RestoreCase> {};

// Both capacitors are restored to the same value, because the save holds only the start time and
// the save time.
TEST_P(SetStateRestore, RestoresActivityAndCycleTime) {
    const RestoreCase& c = GetParam();
    state.is_active = c.owned;
    state.is_auto = c.automatic;
    state.levelCount = 3;
    state.started_at = c.startedAt;
    state.lastSaveTime = c.lastSaveTime;
    MinerGenerator& g = Build();
    g.SetState(&state);

    EXPECT_EQ(g.IsActivated(), c.active);
    EXPECT_DOUBLE_EQ(g.GetTimeCapacitor(), c.capacitors);
    EXPECT_DOUBLE_EQ(g.GetEarningCapacitor(), c.capacitors);
}

// An automatic line keeps the remainder: 7 s into 2 s cycles leaves 1 s. A manual line runs again
// only if its single cycle was unfinished, so 1 s resumes but 2 s does not. A start time of 0
// means never started, and one later than the save counts as no time elapsed. A locked line gets
// its capacitors back but stays inactive.
INSTANTIATE_TEST_SUITE_P(Cases, SetStateRestore,
                         ::testing::Values(RestoreCase{"AutomaticWrapsIntoTheCycle", true, true, 1000, 1007, true, 1.0},
                                           RestoreCase{"AutomaticNeverStarted", true, true, 0, 5000, true, 0.0},
                                           RestoreCase{"AutomaticButNotOwned", false, true, 1000, 1007, false, 1.0},
                                           RestoreCase{"ManualMidCycle", true, false, 1000, 1001, true, 1.0},
                                           RestoreCase{"ManualJustStarted", true, false, 1000, 1000, true, 0.0},
                                           RestoreCase{"ManualCycleOver", true, false, 1000, 1002, false, 0.0},
                                           RestoreCase{"ManualNeverStarted", true, false, 0, 5000, false, 0.0},
                                           RestoreCase{"StartedAfterTheSave", true, false, 1011, 1000, true, 0.0}),
                         [](const ::testing::TestParamInfo<RestoreCase>& c) { return std::string(c.param.name); });

TEST_F(StateTest, RestoresCountsFlagsAndIncome) {
    settings.upgradeBaseNumber = 3;
    state.is_active = true;
    state.is_auto = true;
    state.levelCount = 2;
    state.upgradeLevel = 2;
    state.id = 0;
    MinerGenerator& g = Build();
    g.SetState(&state);

    EXPECT_EQ(g.GetState(), &state);
    EXPECT_EQ(g.GetMinerCount().Value(), 2);
    EXPECT_EQ(g.GetUpgradeLevel().Value(), 2);
    EXPECT_TRUE(g.IsOwned().Value());
    EXPECT_TRUE(g.IsAutoMiner());
    EXPECT_EQ(g.GetProfitPerPeriod().Value(), LargeNumber(99.0));  // 9 x 10 x 1.1
    EXPECT_EQ(g.GetAps(), LargeNumber(49.5));
}

TEST_F(StateTest, NoStateIsIgnored) {
    MinerGenerator& g = BuildOwned();
    // A null state leaves the earlier binding in place instead of detaching the line.
    g.SetState(nullptr);
    EXPECT_EQ(g.GetState(), &state);
}

TEST_F(StateTest, RestoredManualCycleFinishesWithItsPayout) {
    state.is_active = true;
    state.levelCount = 1;
    state.started_at = 1000;
    state.lastSaveTime = 1001;
    MinerGenerator& g = Build();
    g.SetState(&state);
    WatchPayouts(g);

    // The restored 1 s plus 1.1 s makes 2.1 s: the 2 s cycle is over, but the payout is due at 2.2
    // s.
    g.Mine(1.1f);
    EXPECT_TRUE(payouts.empty());
    // At 2.21 s the payout arrives, and the line stops with it.
    g.Mine(0.11f);
    ASSERT_EQ(payouts.size(), 1u);
    EXPECT_FALSE(g.IsActivated());
    EXPECT_EQ(state.catwalkMoney.Value(), LargeNumber(10.0));
}

TEST_F(StateTest, OwnUnlocksWithOneWorker) {
    state.levelCount = 0;
    MinerGenerator& g = Build();
    g.SetState(&state);
    EXPECT_FALSE(g.IsOwned().Value());

    // The id is changed before the second build, so the check below shows that Own copies the
    // line's id into the state.
    settings.minerSettings.front().id = 4;
    MinerGenerator& line4 = Build();
    line4.SetState(&state);
    line4.Own();
    EXPECT_TRUE(line4.IsOwned().Value());
    EXPECT_TRUE(state.is_active);
    EXPECT_TRUE(state.IsAvailable());
    EXPECT_EQ(state.id, 4);
    EXPECT_EQ(state.levelCount, 1);
    EXPECT_EQ(line4.GetMinerCount().Value(), 1);
    EXPECT_EQ(line4.GetMinerId(), 4);
    // Owning does not start a cycle; without a manager the line waits for Activate.
    EXPECT_FALSE(line4.IsActivated());
}

TEST_F(StateTest, ActivateStampsTheCycleStart) {
    MinerGenerator& g = BuildOwned();
    clock.Advance(42);
    g.Activate();
    EXPECT_TRUE(g.IsActivated());
    // The stamp is the clock's time at activation, not at building; a later restore measures the
    // cycle from it.
    EXPECT_EQ(state.started_at, kNow + 42);
}

TEST_F(StateTest, ManagerStartsAnOwnedLine) {
    MinerGenerator& g = BuildOwned();
    // On an owned line the manager starts the cycle at once, without a tap.
    g.SetAutomaticMiner(true);
    EXPECT_TRUE(g.IsAutoMiner());
    EXPECT_TRUE(g.IsAutoMinerRP().Value());
    EXPECT_TRUE(g.IsActivated());
    EXPECT_TRUE(state.is_auto);
    EXPECT_EQ(state.started_at, kNow);

    g.SetAutomaticMiner(false);
    EXPECT_FALSE(state.is_auto);
}

TEST_F(StateTest, ManagerOfALockedLineWaits) {
    MinerGenerator& g = Build();
    g.SetState(&state);
    g.SetAutomaticMiner(true);
    EXPECT_TRUE(state.is_auto);
    // The manager is remembered in the state, but a locked line must not run, so no start time is
    // stamped either.
    EXPECT_FALSE(g.IsActivated());
    EXPECT_EQ(state.started_at, 0);
}

TEST_F(StateTest, ActiveStateIsObservable) {
    MinerGenerator& g = BuildOwned();
    std::vector<bool> seen;
    const Subscription s = g.OnChangeActiveState().Subscribe([&](bool v) { seen.push_back(v); });
    g.Activate();
    g.Mine(3.0f);
    // Subscribe first reports the current value, hence the leading false. Activate then gives
    // true, and the 3 s step passes the 2.2 s payout point and gives the last false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(StateTest, PoolHandleIsKeptWhileSpawned) {
    MinerGenerator& g = Build();
    int pool = 0;
    // The address of a local int is enough, since the test only compares the pointer.
    g.OnSpawned(&pool);
    EXPECT_EQ(g.GetPool(), &pool);
    g.OnDespawned();
    EXPECT_EQ(g.GetPool(), nullptr);
}

}  // namespace
}  // namespace rf::test
