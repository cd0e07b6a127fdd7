#include <gtest/gtest.h>

#include "common/CountingRenderer.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/MallocCounter.h"
#include "platform/PlayedGame.h"
#include "platform/TempDir.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "progress/TutorialSteps.h"
#include "quests/tutorial/TutorScreenController.h"
#include "state/GlobalConstant.h"
#include "state/PrefsHelper.h"

namespace rf {
namespace {

// Once warm, a frame with the arrow bobbing over its target (the guided
// phase) and one with the reminders of the free phase take nothing from the
// heap.
TEST(TutorialFrames, AWarmFrameWithAHighlightAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    test::PlayedGame g(450, 975, false);
    test::CountingRenderer renderer;
    GameInput none;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g.root.Frame(test::PlayedGame::kFrame, none, 450, 975);
            g.root.Draw(renderer);
        }
    };
    TutorScreenController& tutor = g.Main().Tutor();
    for (int i = 0; i < 120 && !tutor.IsOpen(); ++i) frames(1);
    ASSERT_TRUE(tutor.IsOpen());
    // Past the one-off events of the first seconds (the test ads' loading).
    frames(360);
    EXPECT_EQ(test::MallocsDuring([&] { frames(60); }), 0);

    // The free phase as a returning player meets it: line 0 bought, no
    // overlay, the idle line's reminder bobbing.
    GameSession& game = g.root.Simulation();
    ASSERT_EQ(game.Shop().UnlockLine(*game.Lines().GetGenerators().front()), PurchaseResult::Bought);
    PrefsHelper::SaveTutorPhaseFinished(1);
    game.Tutorial().SetStep(TutorialSteps::hard_firstpart_finish);
    frames(120);
    ASSERT_FALSE(tutor.IsShown());
    EXPECT_EQ(test::MallocsDuring([&] { frames(60); }), 0);
}

// A fresh start is a new player's game, whatever the old one had done of
// the tutorial.
TEST(TutorialFreshStart, ForgetsTheOldTutorialProgress) {
    test::TempDir dir;
    {
        test::RecordingAudio audio;
        HeadlessBackend backend(test::PlayedGame::Backend(450, 975));
        GameRoot root(test::PlayedGame::Options(dir.Path(), true), audio);
        MainLoop loop(backend, root);
        loop.Run(80, test::PlayedGame::kFrame);
        ASSERT_TRUE(PrefsHelper::IsTutorFinished());
    }
    test::RecordingAudio audio;
    HeadlessBackend backend(test::PlayedGame::Backend(450, 975));
    GameRootOptions options = test::PlayedGame::Options(dir.Path(), false);
    options.freshStart = true;
    GameRoot root(options, audio);
    MainLoop loop(backend, root);
    loop.Run(80, test::PlayedGame::kFrame);
    EXPECT_FALSE(PrefsHelper::IsTutorFinished());
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), 0);
    EXPECT_EQ(root.Simulation().Tutorial().CurrentStep(), static_cast<int>(TutorialSteps::unlock_first_line));
    EXPECT_TRUE(root.Main()->Tutor().IsOpen());
}

}  // namespace
}  // namespace rf
