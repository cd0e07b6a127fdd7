/*
 * Checks the controller's frame loop and the actions around it: update order, batched saving,
 * first-frame work, the tutorial start, income, screen scale, reload and the debug commands.
 * Updates wait until the player data is ready, then run the lines before the carriers. Save
 * requests raise a flag that a 3-second timer in the scheduler picks up, so save tests move time
 * in steps and count the writes. The first frame after loading announces the scene and decides on
 * the tutorial, which is why tests prepare their state and subscriptions before calling Frame.
 */
#include <cmath>

#include "ControllerFixture.h"
#include "common/TestNames.h"

namespace rf::test {
namespace {

class GameControllerLoopTest : public ControllerFixture {};

TEST_F(GameControllerLoopTest, NothingAdvancesBeforeTheDataIsReadyThenLinesBeforeCarriers) {
    std::vector<std::string> calls;
    // Both fakes append to one list, which makes their relative order visible.
    miner.calls = &calls;
    delivery.calls = &calls;
    Build();
    for (int i = 0; i < 5; ++i) controller->Update(1.0f / 60.0f);
    EXPECT_FALSE(controller->CanUpdate());
    EXPECT_TRUE(calls.empty());

    FinishLoading();
    // Called directly and not through Frame, so no timer runs and a single update gives exactly
    // one entry per system.
    controller->Update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"miner", "delivery"}));
    EXPECT_FLOAT_EQ(miner.lastDelta, 0.25f);
}

TEST_F(GameControllerLoopTest, ConstructAimsAtSixtyFramesPerSecond) {
    Build();
    EXPECT_EQ(frameTime.TargetFrameRate(), 60);
}

TEST_F(GameControllerLoopTest, TwentyRequestsInOneWindowGiveOneSave) {
    // A stored phase of 1 keeps the first frame from starting the tutorial, as the
    // PlayerInTheSecondPhase case below shows.
    PrefsHelper::SaveTutorPhaseFinished(1);
    FinishLoading();
    Build();
    const int before = SavesWritten();
    // Spread over the first window, from both kinds of requester.
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0) {
            controller->ForceSaveData();
        } else {
            miner.needSave.SetValueAndForceNotify(true);
        }
        Frame(0.1f);
    }
    EXPECT_EQ(SavesWritten(), before) << "nothing is written before the 3-second tick";
    // The loop took 20 * 0.1 = 2 s, so this frame reaches the tick at 3 s. All twenty requests end
    // in that one write.
    Frame(1.0f);  // 3 s have passed
    EXPECT_EQ(SavesWritten(), before + 1);
    EXPECT_FALSE(controller->NeedSave());

    // No request in the next window: no save.
    for (int i = 0; i < 40; ++i) Frame(0.1f);
    EXPECT_EQ(SavesWritten(), before + 1);
}

TEST_F(GameControllerLoopTest, ARequestBeforeTheGameIsLoadedWaitsForIt) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    Build();
    controller->ForceSaveData();
    // The tick finds no loaded game and must leave the request standing; clearing it here would
    // lose the save.
    scheduler.Advance(3.0);  // still loading: there is nothing to save
    EXPECT_TRUE(controller->NeedSave());
    FinishLoading();
    // Read after loading, so that a write made during the load would not count as the requested
    // save.
    const int before = SavesWritten();
    scheduler.Advance(3.0);
    EXPECT_EQ(SavesWritten(), before + 1);
}

TEST_F(GameControllerLoopTest, FirstFrameAnnouncesTheSceneAndRaisesTheCamera) {
    FinishLoading();
    Build();
    int cameraNotifications = 0;
    // Subscribed before the first frame, so the single change is seen. The second frame must not
    // repeat it, nor the event.
    const Subscription watch = controller->isCameraReady.SubscribeChanges([&](const bool&) { ++cameraNotifications; });
    Frame();
    Frame();
    EXPECT_TRUE(controller->isCameraReady.Value());
    EXPECT_EQ(cameraNotifications, 1);
    EXPECT_EQ(analytics.Count("main_scene_loaded"), 1);
}

// A player as found at start-up and what the first frame should make of it. A `storedPhase` of 0
// means that nothing is stored.
struct TutorialCase {
    const char* name;
    bool firstLineBought;
    int storedPhase;
    int expectedPhase;
    int expectedStep;
    bool tutorialStarts;
};

class TutorialStartTest : public ControllerFixture, public ::testing::WithParamInterface<TutorialCase> {};

// The tutorial starts when no phase is stored and the first line is not bought. A bought line
// without a phase shows a returning player, so phase 1 is stored and the step stays 0. A stored
// phase is kept as it is, even where the line is not bought.
TEST_P(TutorialStartTest, OnlyANewPlayerGetsTheTutorial) {
    const TutorialCase& c = GetParam();
    if (c.storedPhase != 0) PrefsHelper::SaveTutorPhaseFinished(c.storedPhase);
    FinishLoading();
    (*State().catwalkStates)[0]->is_active = c.firstLineBought;
    Build();
    int stepNotifications = 0;
    const Subscription watch = tutorial->Step().SubscribeChanges([&](const int&) { ++stepNotifications; });
    Frame();
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), c.expectedPhase);
    EXPECT_EQ(tutorial->CurrentStep(), c.expectedStep);
    EXPECT_EQ(stepNotifications, c.tutorialStarts ? 1 : 0);
    EXPECT_EQ(analytics.Count("started_tutorial"), c.tutorialStarts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Players, TutorialStartTest,
                         ::testing::Values(TutorialCase{"NewPlayer", false, 0, 0, 1, true},
                                           TutorialCase{"ReturningPlayerWhosePhaseWasLost", true, 0, 1, 0, false},
                                           TutorialCase{"PlayerInTheSecondPhase", false, 1, 1, 0, false},
                                           TutorialCase{"PlayerPastTheTutorial", true, 2, 2, 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameControllerLoopTest, TheTutorialStepIsAnnouncedEvenWhenItAlreadyReadsOne) {
    // The step has its starting value before anyone listens, so setting it again changes nothing.
    // The one notification below has to be forced.
    tutorial->SetStep(TutorialSteps::unlock_first_line);
    FinishLoading();
    Build();
    int stepNotifications = 0;
    const Subscription watch = tutorial->Step().SubscribeChanges([&](const int&) { ++stepNotifications; });
    Frame();
    EXPECT_EQ(stepNotifications, 1);
}

TEST_F(GameControllerLoopTest, TheManagedIncomeFeedsTheBoostedIncome) {
    FinishLoading();
    Build();
    miner.idleApsSum.SetValue(LargeNumber(100.0));
    Frame();
    EXPECT_EQ(controller->LastAps(), LargeNumber(100.0));
    EXPECT_EQ(controller->IdleApsBoosted().Value(), LargeNumber(100.0));
    miner.idleApsSum.SetValue(LargeNumber(250.0));
    // No frame runs after the second value, so the boosted income follows the signal itself.
    // Without a booster it equals the plain income.
    EXPECT_EQ(controller->IdleApsBoosted().Value(), LargeNumber(250.0));
}

// A width of 1125 gives scale 1 and shift 50, and both grow in proportion: 750 / 1125 = 0.6667,
// and 50 * 0.6667 = 33.33.
struct ScreenCase {
    int width;
    float scale;
    float tutorShift;
};

class ScreenScaleTest : public ControllerEnvironment, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenScaleTest, ScaleAndTutorShiftFollowTheWidth) {
    // Built without Construct, as the scale depends on the width alone.
    GameController controller(scheduler, frameTime, random);
    controller.SetScreenWidth(GetParam().width);
    EXPECT_NEAR(controller.GetScreenScaleCoef(), GetParam().scale, 1e-3f);
    EXPECT_NEAR(controller.GetTutorShift(), GetParam().tutorShift, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreenScaleTest,
                         ::testing::Values(ScreenCase{1125, 1.0f, 50.0f}, ScreenCase{750, 0.6667f, 33.33f},
                                           ScreenCase{2250, 2.0f, 100.0f}),
                         [](const auto& p) { return "Width" + testing::NumberName(p.param.width); });

TEST_F(ControllerEnvironment, TheSpecialRollIntervalIsAWholeNumberOfSecondsFromTwoToFiftyNine) {
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i) {
        // Each new controller draws from the same generator, so the sequence goes on from one to
        // the next. With a copy of the generator, all 2000 would draw the same number.
        GameController controller(scheduler, frameTime, random);
        const float v = controller.spawnSpecialRollInterval;
        ASSERT_EQ(v, std::floor(v));
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 59.0f);
        seen.insert(v);
        EXPECT_TRUE(controller.needSpawnSpecialRoll.Value());
    }
    // From 2 to 59 with both ends included there are 59 - 2 + 1 = 58 values. The fixed seed keeps
    // this result the same in each run.
    EXPECT_EQ(seen.size(), 58u) << "every value from 2 to 59 is drawn";
}

TEST_F(GameControllerLoopTest, ReloadResetsTheSharedValuesClearsTheGameAndGoesToTheLoadingScene) {
    FinishLoading();
    Build();
    Frame();
    // These values differ from their defaults, so the checks after the reload can tell a reset
    // from a value that was never touched.
    GlobalConstant::catwalkLevel.SetValue(4);
    tutorial->SetStep(TutorialSteps::activate_first_line_v2);
    State().playerMoney.SetValue(LargeNumber(999.0));
    controller->Reload();

    EXPECT_EQ(GlobalConstant::catwalkLevel.Value(), 0);
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    ASSERT_EQ(scenes.loads.size(), 1u);
    EXPECT_EQ(scenes.loads[0], std::make_tuple(Scenes::LoadingScene, true, true));
    EXPECT_EQ(playerData->GetCurrentState(), nullptr);

    // The old scene may run a few frames while the loading scene comes up:
    // its systems point at the cleared game and must not be advanced, not
    // even once the game has been loaded again for the next scene.
    const int minerUpdates = miner.updates;
    Frame();
    FinishLoading();
    Frame();
    EXPECT_EQ(miner.updates, minerUpdates);
    // A running frame updates both systems once, so the lines' count serves for the carriers too.
    EXPECT_EQ(delivery.updates, minerUpdates);
    EXPECT_NE(State().playerMoney.Value(), LargeNumber(999.0)) << "the save was never written, so a new game";
}

class DebugResetTest : public ControllerFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DebugResetTest, TheBKeyResetsOnlyWithTheDebugFlag) {
    const bool debug = GetParam();
    GlobalConstant::isDebug = debug;
    PrefsHelper::SaveTutorPhaseFinished(2);
    FinishLoading();
    Build();
    Frame();
    const int minerUpdates = miner.updates;
    // With the flag on, the reset takes the place of the frame's updates and the count stays put.
    // With it off, the key is ignored and the frame counts as usual.
    Frame(1.0f / 60.0f, /*bKeyDown=*/true);

    EXPECT_EQ(GlobalConstant::FreshStart, debug);
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), debug ? 0 : 2) << "preferences deleted only in debug";
    EXPECT_EQ(scenes.loads.size(), debug ? 1u : 0u);
    EXPECT_EQ(miner.updates, debug ? minerUpdates : minerUpdates + 1);
}

INSTANTIATE_TEST_SUITE_P(DebugFlag, DebugResetTest, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "DebugOn" : "DebugOff"); });

TEST_F(GameControllerLoopTest, GiveMeTheMoneyAddsFiveTimesAThousandToTheTwoHundredthOnlyInDebug) {
    FinishLoading();
    Build();
    // Kept to show that the first call changes nothing and to build the expected sum after the
    // second.
    const LargeNumber before = State().playerMoney.Value();
    controller->DebugGiveMoney();
    EXPECT_EQ(State().playerMoney.Value(), before) << "debug flag off";

    GlobalConstant::isDebug = true;
    controller->DebugGiveMoney();
    // The expected sum uses the number type's own addition, so both sides are rounded the same
    // way.
    EXPECT_EQ(State().playerMoney.Value(), LargeNumber::AddNonAlloc({}, before, LargeNumber(5.0, 200)));
    EXPECT_EQ(State().playerMoney.Value().magnitude, 200);
}

TEST_F(GameControllerLoopTest, FreshStartReloadsAndDeletesThePreferences) {
    GlobalConstant::isDebug = true;
    PrefsHelper::SaveTutorPhaseFinished(2);
    FinishLoading();
    Build();
    // Takes effect within the call: the flag, the deleted preferences and the scene load are all
    // checked without another frame.
    controller->DebugFreshStart();
    EXPECT_TRUE(GlobalConstant::FreshStart);
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), 0);
    EXPECT_EQ(scenes.loads.size(), 1u);
}

}  // namespace
}  // namespace rf::test
