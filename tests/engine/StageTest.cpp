#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace rf {
namespace {

struct StageCase {
    int width, height;
    RectI expected;
};

// Upright windows are filled; wider ones get a centred column of the
// widest shape at full height.
TEST(Stage, AColumnOfTheWidestShapeStandsInWideWindows) {
    const StageCase cases[] = {
        {450, 975, {0, 0, 450, 975}},      {1080, 2340, {0, 0, 1080, 2340}},
        {400, 1080, {0, 0, 400, 1080}},    {600, 500, {184, 0, 231, 500}},
        {1920, 1080, {711, 0, 498, 1080}}, {2560, 1080, {1031, 0, 498, 1080}},
        {900, 975, {225, 0, 450, 975}},    {0, 0, {0, 0, 1, 1}},
    };
    for (const StageCase& c : cases) {
        const RectI r = Stage::In(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.w, c.expected.w) << c.width << "x" << c.height;
        EXPECT_EQ(r.h, c.expected.h) << c.width << "x" << c.height;
    }
    const RectI whole = Stage::In(1920, 1080, 0.0f);
    EXPECT_EQ(whole.w, 1920);
    EXPECT_EQ(whole.x, 0);
}

// The world and the canvas are laid out in the column: its centre is the
// canvas origin and the camera's position, taps map back through it.
TEST(Stage, TheSceneLaysOutWorldAndCanvasInTheColumn) {
    Scene scene;
    scene.SetMaxStageAspect(Stage::kMaxAspect);
    scene.SetScreenSize(1920, 1080);
    EXPECT_TRUE(scene.StageIsNarrower());
    EXPECT_EQ(scene.ScreenWidth(), 498);
    EXPECT_EQ(scene.OutputWidth(), 1920);
    EXPECT_FLOAT_EQ(scene.CanvasHeight(), Scene::kReferenceWidth * 1080.0f / 498.0f);

    const Vec2 centre = scene.CanvasToScreen({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, 960.0f);
    EXPECT_FLOAT_EQ(centre.y, 540.0f);
    const Vec2 rightEdge = scene.CanvasToScreen({Scene::kReferenceWidth * 0.5f, 0.0f});
    EXPECT_FLOAT_EQ(rightEdge.x, 711.0f + 498.0f);

    scene.Camera().SetPosition({3.0f, 7.0f});
    const Vec2 cam = scene.Camera().WorldToScreen({3.0f, 7.0f});
    EXPECT_FLOAT_EQ(cam.x, 960.0f);
    const Vec2 back = scene.Camera().ScreenToWorld({700.0f, 100.0f});
    const Vec2 again = scene.Camera().WorldToScreen(back);
    EXPECT_NEAR(again.x, 700.0f, 1e-3f);
    EXPECT_NEAR(again.y, 100.0f, 1e-3f);
    const Vec2 viewport = scene.Camera().WorldToViewport(scene.Camera().ScreenToWorld({711.0f, 1080.0f}));
    EXPECT_NEAR(viewport.x, 0.0f, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.0f, 1e-4f);

    // Back to an upright window: the whole output again.
    scene.SetScreenSize(450, 975);
    EXPECT_FALSE(scene.StageIsNarrower());
    EXPECT_FLOAT_EQ(scene.CanvasToScreen({0.0f, 0.0f}).x, 225.0f);
}

}  // namespace
}  // namespace rf
