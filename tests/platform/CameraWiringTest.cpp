#include <gtest/gtest.h>

#include "progress/TutorialProgress.h"

#include "PlayedGame.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PrefsHelper.h"
#include "world/WorldLayout.h"

namespace rf {
namespace {

// A window wider than the game's column: the column stands at full height
// in its middle (450 of 900 pixels), half a view of 12.2 units. Six lines
// give the camera room to scroll.
struct CameraWiring : ::testing::Test {
    test::PlayedGame game{900, 975};
    const Vec2 middle{450.0f, 500.0f};

    CameraWiring() {
        GameSession& sim = game.root.Simulation();
        sim.State().playerMoney.SetValue(LargeNumber(1.0, 30));
        // Each bought line brings the next one's sign a frame later.
        for (std::size_t i = 0; i < 6; ++i) {
            sim.Shop().UnlockLine(*sim.Lines().GetGenerators().at(i));
            game.Idle(1);
        }
        sim.State().playerMoney.SetValue(LargeNumber(0.0, 0));
        // The quests the purchases completed glide the camera; let them.
        game.Idle(600);
        // Back at the top after the new lines, as the game opens.
        Vec3f at{0.0f, Top(), 0.0f};
        at.x = game.Camera().Position().x;
        game.Main().CameraRig().SetWorldPosition(at);
        game.Idle(60);
    }

    float Top() { return game.Main().Drag().TopLimit(); }
    float Bottom() { return game.Main().Drag().BottomLimit(); }
    void Release() { game.Pointer(PointerInput::Phase::Up, middle.x, middle.y); }
};

TEST_F(CameraWiring, TheRangeComesFromTheSkyAndTheGroundUnderTheLastLine) {
    const float h = game.Camera().OrthographicSize();
    EXPECT_EQ(game.Main().GetScene().Stage().w, 450);
    EXPECT_FLOAT_EQ(h, WorldLayout::kWorldWidth * 975.0f / 450.0f * 0.5f);
    EXPECT_FLOAT_EQ(Top(), WorldLayout::Sky().Top() - h - 2.0f);
    const int lines = static_cast<int>(game.root.Simulation().Lines().GetCatwalks().size());
    EXPECT_FLOAT_EQ(Bottom(), WorldLayout::Underground(lines).bottom + h + 2.0f);
    // The game opens on the rocket yard.
    EXPECT_NEAR(game.CameraY(), Top(), 1e-3f);
}

TEST_F(CameraWiring, ADragScrollsTheWorldAndPastTheTopItSpringsBack) {
    const float top = Top();
    // Up the screen: the camera goes down the column, by about the finger's
    // movement (5 units) and a little more as the fling plays out.
    game.DragBy(middle, -240.0f, 12);
    Release();
    game.Idle(60);
    const float scrolled = game.CameraY();
    EXPECT_LT(scrolled, top - 4.5f);
    EXPECT_GT(scrolled, Bottom() - 1e-3f);

    // Down the screen by far more than the way back to the top: the camera
    // follows to the top, then the rubber band holds it within 3 units of it.
    game.DragBy(middle, 800.0f, 20);
    game.Idle(10);
    const float pulled = game.CameraY();
    EXPECT_GT(pulled, top + 0.3f);
    EXPECT_LE(pulled, top + 3.0f);
    // Let go: back to the top edge, smoothly.
    Release();
    game.Idle(2);
    EXPECT_LT(game.CameraY(), pulled);
    EXPECT_GT(game.CameraY(), top);
    game.Idle(60);
    EXPECT_NEAR(game.CameraY(), top, 0.01f);
}

TEST_F(CameraWiring, TheWheelScrollsDownAndStopsAtTheBottom) {
    GameInput wheel;
    wheel.wheelY = -1.0f;
    game.Step(wheel);
    game.Idle(30);
    EXPECT_LT(game.CameraY(), Top() - 0.5f);
    wheel.wheelY = -50.0f;
    game.Step(wheel);
    game.Idle(120);
    EXPECT_NEAR(game.CameraY(), Bottom(), 0.01f);
}

TEST_F(CameraWiring, APressOnAnOpenPopupNeitherDragsNorScrollsTheWorld) {
    game.Main().Opener().ShowUpgradeWarehouse();
    game.Idle(30);
    const float y = game.CameraY();
    game.DragBy(middle, -300.0f, 10);
    Release();
    GameInput wheel;
    wheel.wheelY = -5.0f;
    game.Step(wheel);
    game.Idle(30);
    EXPECT_FLOAT_EQ(game.CameraY(), y);
}

TEST_F(CameraWiring, TheTutorialsFirstPhaseLocksTheCamera) {
    PrefsHelper::SaveTutorPhaseFinished(0);
    game.root.Simulation().Tutorial().SetStep(TutorialSteps::unlock_first_line);
    const float y = game.CameraY();
    game.DragBy(middle, -240.0f, 12);
    Release();
    game.Idle(30);
    EXPECT_FLOAT_EQ(game.CameraY(), y);

    PrefsHelper::SaveTutorPhaseFinished(1);
    game.root.Simulation().Tutorial().SetStep(TutorialSteps::activate_first_line_3x);
    game.DragBy(middle, -240.0f, 12);
    Release();
    game.Idle(30);
    EXPECT_LT(game.CameraY(), y - 2.0f);
}

TEST_F(CameraWiring, AShakeMovesTheViewForASecondAndLeavesItWhereItWas) {
    // Inside the range: at an edge the spring-back would take part too.
    GameInput wheel;
    wheel.wheelY = -3.0f;
    game.Step(wheel);
    game.Idle(60);
    const float y = game.CameraY();
    ASSERT_LT(y, Top() - 1.5f);
    ASSERT_GT(y, Bottom() + 1.5f);
    game.Main().Shake().InduceStress(1.0f);
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        game.Idle(1);
        largest = std::max(largest, std::abs(game.CameraY() - y) + std::abs(game.Camera().Rotation()));
    }
    EXPECT_GT(largest, 0.05f);
    game.Idle(45);
    EXPECT_NEAR(game.CameraY(), y, 1e-3f);
    EXPECT_NEAR(game.Camera().Rotation(), 0.0f, 1e-3f);
}

TEST(WorldLayoutTest, RowsMeetAndTheOuterBackgroundsAreThePictureBounds) {
    EXPECT_FLOAT_EQ(WorldLayout::LineY(0), -6.25f);
    EXPECT_FLOAT_EQ(WorldLayout::LineY(2), 2 * -4.885f - 6.25f);
    EXPECT_FLOAT_EQ(WorldLayout::Warehouse().bottom, WorldLayout::LineBackground(0).Top());
    EXPECT_NEAR(WorldLayout::LineBackground(1).Top(), WorldLayout::LineBackground(0).bottom, 1e-4f);
    const WorldRect sky = WorldLayout::FirstBackground();
    EXPECT_FLOAT_EQ(sky.Top(), WorldLayout::kSkyTop);
    EXPECT_FLOAT_EQ(sky.Bottom(), WorldLayout::kYardGround);
    const WorldRect ground = WorldLayout::LastBackground(3);
    EXPECT_FLOAT_EQ(ground.Top(), WorldLayout::LineBackground(2).bottom);
    EXPECT_FLOAT_EQ(ground.Bottom(), WorldLayout::Underground(3).bottom);
}

}  // namespace
}  // namespace rf
