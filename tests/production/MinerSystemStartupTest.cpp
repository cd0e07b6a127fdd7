/*
 * Checks what a starting system does: when it builds its lines, how it settles the time since the
 * last save, and when it offers the welcome back. Where the order matters, a test takes the steps
 * one by one (player data, system, Construct, waiting for the data); elsewhere Start does it all.
 * The time away is the gap between the save's time and the fixture's kNow. Listeners for the
 * offline result are attached before Construct, because the settling can happen inside that call
 * or once the data arrives.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MinerSystemFixture.h"
#include "common/TestNames.h"

namespace rf::test {
namespace {

using MinerSystemStartup = MinerSystemFixture;

TEST_F(MinerSystemStartup, NewGameBuildsEveryLineOnceTheDataIsReadyAndSettlesNothing) {
    StartPlayerData();
    MinerSystem& lines = CreateSystem();
    int offlineResults = 0;
    const Subscription watch = lines.GetOfflineMinedResult().SubscribeChanges([&](const bool&) { ++offlineResults; });
    lines.Construct();
    // Construct finds no data yet, so it must leave the building to the ready flag that
    // WaitForData brings.
    EXPECT_EQ(generatorFactory.created, 0) << "lines built before the data was ready";

    WaitForData();
    ASSERT_EQ(generatorFactory.created, GameSettings::kLineCount);
    ASSERT_EQ(lines.GetGenerators().size(), 30u);
    for (int id = 0; id < 30; ++id) {
        const MinerGenerator& g = *lines.GetGenerators()[static_cast<std::size_t>(id)];
        EXPECT_EQ(g.GetMinerId(), id);
        // The addresses are compared, not the contents: a line working on a copy would earn money
        // that the game state never shows.
        EXPECT_EQ(g.GetState(), &LineState(Game(), id)) << "line " << id << " bound to the wrong record";
    }
    // The new game holds 31 records for 30 lines, so one record has no line here and must still be
    // left alone.
    EXPECT_EQ(Game().catwalkStates->size(), 31u) << "no record may be added when all exist";
    EXPECT_EQ(lines.getLastTimeSkip(), 0);
    EXPECT_EQ(offlineResults, 0);
    EXPECT_FALSE(lines.IsWelcomeBackAwailable());

    // A later flag (a reload) does not build the lines a second time.
    playerData->ClearState();
    lines.Update(1.0f);  // the cleared game's records are gone: nothing may touch them
    playerData->TryToSignIn();
    WaitForData();
    // Still 30: a second build on the reload would make it 60.
    EXPECT_EQ(generatorFactory.created, 30);
}

TEST_F(MinerSystemStartup, ConstructAfterTheDataIsReadyBuildsAtOnce) {
    StartPlayerData();
    WaitForData();
    // The data became ready before the system existed, so Construct has to look at the present
    // state and cannot rely on a later change of the flag.
    CreateSystem().Construct();
    EXPECT_EQ(generatorFactory.created, 30);
}

TEST_F(MinerSystemStartup, AnHourAwaySettlesEveryWholeCycleOfAManagedLineInOneStep) {
    auto saved = SavedGame(3600);
    Buy(*saved, 0, /*automatic=*/true);
    WriteSave(*saved);
    StartPlayerData();
    MinerSystem& lines = CreateSystem();
    std::vector<bool> offlineResults;
    const Subscription watch =
        lines.GetOfflineMinedResult().SubscribeChanges([&](const bool& v) { offlineResults.push_back(v); });
    lines.Construct();
    WaitForData();

    MinerGenerator& line = Line(0);
    // These two checks fix the numbers used below: 3600 s / 2 s = 1800 periods, with payouts at
    // 1.1, 2.1 and so on up to 1799.1. The 1800th would fall at 1800.1, just after the hour.
    ASSERT_DOUBLE_EQ(line.GetCurrentPeriod().Value(), 2.0);
    ASSERT_FLOAT_EQ(line.GetMinerSettings().EarningReceiveFraction, 1.1f);
    // 1800 cycles in the hour; the first pays at 1.1 periods, so 1799 are paid.
    EXPECT_EQ(LineState(Game(), 0).Money(), line.GetProfitPerPeriod().Value() * LargeNumber(1799.0));
    EXPECT_EQ(LineState(Game(), 0).Money(), LargeNumber(17990.0));
    EXPECT_EQ(lines.getLastTimeSkip(), 3600);
    // One entry only: the hour is reported as a whole, not once for each cycle or line.
    EXPECT_EQ(offlineResults, std::vector<bool>{true});
    for (int id = 1; id < 30; ++id) {
        EXPECT_TRUE(LineState(Game(), id).Money().IsZero()) << "idle line " << id << " earned";
    }
}

// The start-up save request goes through the player data, which writes
// nothing during the first tutorial phase (preference phase 0).
class MinerSystemStartupSave : public MinerSystemFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MinerSystemStartupSave, AsksThePlayerDataToSaveAfterSettling) {
    const int tutorPhase = GetParam();
    // The phase has to be in the preferences before Start, since the save made during start-up
    // depends on it.
    PrefsHelper::SaveTutorPhaseFinished(tutorPhase);
    WriteSave(*SavedGame(100));
    Start();
    // The gap must be measured before the save stamps the game with kNow; the other way round the
    // skip would be 0 in phase 1.
    EXPECT_EQ(system->getLastTimeSkip(), 100);
    // A save stamps the game with the time it was made.
    EXPECT_EQ(Game().file_updated_time, tutorPhase == 0 ? kNow - 100 : kNow);
}

INSTANTIATE_TEST_SUITE_P(TutorPhases, MinerSystemStartupSave, ::testing::Values(0, 1), testing::ByNumber{"Phase"});

TEST_F(MinerSystemStartup, LaterOfflinePeriodsMineOnlyWholeSecondsButAlwaysReport) {
    auto saved = NewGame();
    Buy(*saved, 0, /*automatic=*/true);
    WriteSave(*saved);
    MinerSystem& lines = Start();
    int offlineResults = 0;
    const Subscription watch = lines.GetOfflineMinedResult().SubscribeChanges([&](const bool&) { ++offlineResults; });
    const LargeNumber ppp = Line(0).GetProfitPerPeriod().Value();

    // No seconds away means nothing to mine, but the result is still announced, which takes the
    // count to 1.
    lines.CalculateOfflineEarnings(0, static_cast<int>(kNow));
    EXPECT_TRUE(LineState(Game(), 0).Money().IsZero());
    EXPECT_EQ(lines.getLastTimeSkip(), 0);
    EXPECT_EQ(offlineResults, 1);

    lines.CalculateOfflineEarnings(100, static_cast<int>(kNow));
    // 100 s are 50 periods of 2 s. Payouts fall at 1.1 to 49.1 periods, which makes 49.
    EXPECT_EQ(LineState(Game(), 0).Money(), ppp * LargeNumber(49.0));
    EXPECT_EQ(lines.getLastTimeSkip(), 100);
    EXPECT_EQ(offlineResults, 2);
}

TEST_F(MinerSystemStartup, ASaveTimeAheadOfTheClockCountsAsNoTimeAway) {
    auto saved = NewGame();
    Buy(*saved, 0, /*automatic=*/true);
    WriteSave(*saved);
    StartPlayerData();
    WaitForData();
    // Set after loading and before the system exists, so that Construct meets a gap of -50 s. It
    // counts as 0, mines nothing and is still announced once.
    Game().file_updated_time = static_cast<int32_t>(kNow + 50);  // the clock was turned back since

    MinerSystem& lines = CreateSystem();
    int offlineResults = 0;
    const Subscription watch = lines.GetOfflineMinedResult().SubscribeChanges([&](const bool&) { ++offlineResults; });
    lines.Construct();
    EXPECT_EQ(lines.getLastTimeSkip(), 0);
    EXPECT_EQ(offlineResults, 1);
    EXPECT_TRUE(LineState(Game(), 0).Money().IsZero());
}

TEST_F(MinerSystemStartup, AMissingLineRecordIsCreatedNotBought) {
    MinerSystem& lines = Start();
    MinerSettings extra = settings[0].minerSettings.back();
    // No record has the id 40, so CreateNewGenerator has to append one instead of binding to a
    // record already there.
    extra.id = 40;
    const std::size_t before = Game().catwalkStates->size();

    MinerGenerator& created = lines.CreateNewGenerator(extra);
    ASSERT_EQ(Game().catwalkStates->size(), before + 1);
    const CatwalkState& record = *Game().catwalkStates->back();
    EXPECT_EQ(record.id, 40);
    EXPECT_FALSE(record.is_active);
    EXPECT_EQ(record.levelCount, 0);
    // The line must be bound to the very record that was appended, and be found by the new id.
    EXPECT_EQ(created.GetState(), &record);
    EXPECT_EQ(lines.FindGenerator(40), &created);
}

// One save: the time away and who has a manager. Each row that expects false breaks a single
// condition, so a failure points to the condition that is not respected.
struct WelcomeBackCase {
    const char* name;
    int secondsAway;
    bool lineManager;
    bool liftManager;
    bool everyDeliveryManager;
    bool expected;
};

void PrintTo(const WelcomeBackCase& c, std::ostream* os) {
    *os << c.name;
}

class MinerSystemWelcomeBack : public MinerSystemFixture, public ::testing::WithParamInterface<WelcomeBackCase> {};

TEST_P(MinerSystemWelcomeBack, NeedsMoreThanAMinuteAwayAndEveryManager) {
    const WelcomeBackCase& c = GetParam();
    auto saved = SavedGame(c.secondsAway);
    Buy(*saved, 0, c.lineManager);
    HireCarrierManagers(*saved);
    // The case's flags must be written after HireCarrierManagers, or that call could overwrite
    // them. The flag for deliveries goes to the last delivery man alone: one man without a manager
    // is enough to withhold the offer.
    saved->porterState->is_auto = c.liftManager;
    saved->CreateNewDeliveryManState();
    saved->deliveryManStates->back()->is_auto = c.everyDeliveryManager;
    WriteSave(*saved);
    MinerSystem& lines = Start();
    // The managers are judged apart from the time: at 60 s this is true although the offer is not
    // made.
    EXPECT_EQ(lines.IsManagersExists(), c.lineManager && c.liftManager && c.everyDeliveryManager);
    EXPECT_EQ(lines.IsWelcomeBackAwailable(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MinerSystemWelcomeBack,
                         ::testing::Values(WelcomeBackCase{"SixtySeconds", 60, true, true, true, false},
                                           WelcomeBackCase{"SixtyOneSeconds", 61, true, true, true, true},
                                           WelcomeBackCase{"NoLineManager", 3600, false, true, true, false},
                                           WelcomeBackCase{"NoLiftManager", 3600, true, false, true, false},
                                           WelcomeBackCase{"OneDeliveryManWithout", 3600, true, true, false, false}),
                         [](const ::testing::TestParamInfo<WelcomeBackCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace rf::test
