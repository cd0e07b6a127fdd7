/*
 * Checks the size calculations for an orthographic camera on their own, then the helper that
 * applies them to a rig. The helper's first Update, or Start, fits the camera and works out the
 * scroll limits from the two backgrounds; a later Update follows a changed screen size. The
 * tutorial step locks or frees scrolling according to the phase kept in PrefsHelper, so the tests
 * save the phase before they change the step.
 */
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "common/TestNames.h"
#include "world/camera/CameraFit.h"

namespace rf {
namespace {

using rf::testing::CameraFixture;

// The size is half of height × 1125 / width, with the division done in integers and the halving in
// floating point: 1920 × 1125 / 1080 = 2000 gives 1000, and 2437 gives 1218.5.
struct ReferenceFitCase {
    int width, height;
    float size;
};

class ReferenceFit : public ::testing::TestWithParam<ReferenceFitCase> {};

TEST_P(ReferenceFit, LoadingScreenFitsTheReferenceWidthWithIntegerDivision) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(CameraFit::FitReferenceWidth(c.width, c.height), c.size);
}

// The large case multiplies 4000000 × 1125 = 4.5e9. A width of 0 gives 0, so it has to be caught
// before the division.
INSTANTIATE_TEST_SUITE_P(Screens, ReferenceFit,
                         ::testing::Values(ReferenceFitCase{1080, 1920, 1000.0f}, ReferenceFitCase{1125, 2436, 1218.0f},
                                           // 2340 × 1125 / 1080 = 2437.5: the division drops the half.
                                           ReferenceFitCase{1080, 2340, 1218.5f},
                                           // Large enough to overflow a 32-bit product.
                                           ReferenceFitCase{2000000, 4000000, 1125.0f},
                                           ReferenceFitCase{0, 1920, 0.0f}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.width) + "x" + testing::NumberName(p.param.height);
                         });

// The size is worldWidth × height / width / 2: for 12 units on 1920 × 1080 that is 12 × 0.5625 / 2
// = 3.375.
struct WorldFitCase {
    float worldWidth, width, height;
    float size;
};

class WorldFit : public ::testing::TestWithParam<WorldFitCase> {};

TEST_P(WorldFit, WorldWidthFillsTheScreenWidth) {
    const auto& c = GetParam();
    const float size = CameraFit::FitWorldWidth(c.worldWidth, c.width, c.height);
    EXPECT_FLOAT_EQ(size, c.size);
    if (c.width > 0) {
        // The visible width, 2 × size × aspect, is the world width.
        EXPECT_FLOAT_EQ(2.0f * size * c.width / c.height, c.worldWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldFit,
                         ::testing::Values(WorldFitCase{10.0f, 1125.0f, 2250.0f, 10.0f},
                                           WorldFitCase{10.0f, 1080.0f, 1920.0f, 80.0f / 9.0f},
                                           WorldFitCase{12.0f, 1920.0f, 1080.0f, 3.375f}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.width) + "x" + testing::NumberName(p.param.height) +
                                    "_World" + testing::NumberName(p.param.worldWidth);
                         });

TEST(WorldFitEdge, ScreenWithoutWidthGivesZero) {
    EXPECT_EQ(CameraFit::FitWorldWidth(10.0f, 0.0f, 100.0f), 0.0f);
}

class MainCameraHelperTest : public CameraFixture {};

TEST_F(MainCameraHelperTest, FirstFrameFitsTheCameraAndKeepsTheScreenAwakeOnce) {
    int awake = 0;
    CameraRig camera(1125.0f, 2250.0f, 1.0f);
    MainCameraHelper h(camera, Settings(), {}, [&] { ++awake; });
    EXPECT_FALSE(h.IsStarted());
    h.Update(0.016f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 10.0f);
    h.Update(0.016f);
    // The first Update has already started the helper, so this call must change nothing and the
    // count stays at one.
    h.Start();
    EXPECT_EQ(awake, 1);
}

TEST_F(MainCameraHelperTest, ScrollRangeKeepsTheViewTwoUnitsInsideTheBackgrounds) {
    helper.Start();
    EXPECT_FLOAT_EQ(helper.GetTopLimit(), kTop);
    EXPECT_FLOAT_EQ(helper.GetBottomLimit(), kBottom);
    // The view's top edge at the top limit is 2 below the first background's top.
    EXPECT_FLOAT_EQ(helper.GetTopLimit() + rig.OrthographicSize(), Settings().firstBG.Top() - 2.0f);
}

TEST_F(MainCameraHelperTest, ResizedWindowIsRefittedAndMovesTheLimits) {
    helper.Start();
    rig.SetScreenSize(1125.0f, 1125.0f);
    // Picks up the new screen size. A square window gives 10 / 2 = 5, and the limits move apart to
    // 5 and -55.
    helper.Update(0.016f);
    EXPECT_FLOAT_EQ(rig.OrthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(helper.GetTopLimit(), 12.0f - 5.0f - 2.0f);
    EXPECT_FLOAT_EQ(helper.GetBottomLimit(), -62.0f + 5.0f + 2.0f);
}

TEST_F(MainCameraHelperTest, ViewTallerThanTheBackgroundsPinsBothLimitsToTheMiddle) {
    // A very tall, narrow window: the view is 200 units high, the world 74.
    rig.SetScreenSize(100.0f, 2000.0f);
    helper.Start();
    // Size 100 would put the top limit at 12 − 100 − 2 = -90 and the bottom one at -62 + 100 + 2 =
    // 40, the wrong way round. Both become the midpoint, -25.
    EXPECT_FLOAT_EQ(helper.GetTopLimit(), helper.GetBottomLimit());
    EXPECT_FLOAT_EQ(helper.GetTopLimit(), 0.5f * (12.0f - 62.0f));
}

struct TutorialCase {
    const char* name;
    int phase;
    int step;
    bool canScroll;
};

class TutorialLock : public CameraFixture, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialLock, StepOtherThanNoneSetsScrollingFromThePhase) {
    const auto& c = GetParam();
    PrefsHelper::SaveTutorPhaseFinished(c.phase);
    helper.Start();
    tutorialStep.SetValue(c.step);
    EXPECT_EQ(helper.canScroll, c.canScroll);
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialLock,
                         ::testing::Values(TutorialCase{"GuidedPhaseLocks", 0, 1, false},
                                           TutorialCase{"LaterPhaseFrees", 1, 11, true},
                                           TutorialCase{"SecondPhaseFrees", 2, 15, true},
                                           // None leaves the value as it was (true from the start).
                                           TutorialCase{"NoneIgnored", 0, 0, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MainCameraHelperTest, LockFollowsThePhaseAtEveryStepAndStepNoneKeepsIt) {
    helper.Start();
    tutorialStep.SetValue(1);
    EXPECT_FALSE(helper.canScroll);
    PrefsHelper::SaveTutorPhaseFinished(1);
    tutorialStep.SetValue(11);
    EXPECT_TRUE(helper.canScroll);
    // The phase is still 1, so reading it again at step 0 would free scrolling; staying false
    // shows that step 0 is ignored.
    helper.canScroll = false;
    tutorialStep.SetValue(0);
    EXPECT_FALSE(helper.canScroll);
}

TEST_F(MainCameraHelperTest, StepSetBeforeTheFirstFrameStillLocks) {
    tutorialStep.SetValue(1);
    helper.Start();
    EXPECT_FALSE(helper.canScroll);
}

TEST_F(MainCameraHelperTest, HelperGoneEndsTheTutorialWatch) {
    {
        CameraRig camera(1125.0f, 2250.0f);
        MainCameraHelper h(camera, Settings());
        // The fixture's helper follows the same property but is not started here, so h is the only
        // observer and HasObservers can turn false once it is gone.
        h.FollowTutorial(tutorialStep);
        h.Start();
        EXPECT_TRUE(tutorialStep.HasObservers());
    }
    EXPECT_FALSE(tutorialStep.HasObservers());
    // Would call into the destroyed helper if its subscription had outlived it.
    tutorialStep.SetValue(3);
}

}  // namespace
}  // namespace rf
