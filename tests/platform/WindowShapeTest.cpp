/*
 * Plays whole games at given window sizes and compares where things end up on screen. CanvasLayout
 * walks the scene's canvas through Collect into a flat list of Placed entries, which one test
 * compares entry by entry between two games and the other filters for the HUD. The window size is
 * handed over with every frame, so a resize is simply a later Idle call with other numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "engine/scene/Scene.h"

namespace rf {
namespace {

struct Placed {
    std::string path;
    Vec2 centre;
    Vec2 corner;
};

// Where every shown canvas node stands on screen.
void Collect(Scene& scene, Node& node, const std::string& path, std::vector<Placed>& out) {
    // An inactive node ends the walk for its whole subtree. Since parents are checked first,
    // ActiveSelf is enough to know that a node reached here is shown.
    if (!node.ActiveSelf()) return;
    const std::string here = path + "/" + node.Name();
    const Affine2 m = scene.NodeToScreen(node);
    // The origin gives the place and the rectangle's minimum gives the extent: a piece at the
    // right spot but wrongly scaled differs only in its corner.
    out.push_back({here, m.Apply({0.0f, 0.0f}), m.Apply(node.RectMin())});
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(scene, node.Child(i), here, out);
}

std::vector<Placed> CanvasLayout(test::PlayedGame& game) {
    std::vector<Placed> out;
    Scene& scene = game.Main().GetScene();
    Collect(scene, scene.Canvas(), "", out);
    return out;
}

void Idle(test::PlayedGame& game, int width, int height, int frames) {
    GameInput none;
    for (int i = 0; i < frames; ++i) game.root.Frame(test::PlayedGame::kFrame, none, width, height);
}

struct Resize {
    int fromW, fromH, toW, toH;
};

// Going full screen and back (any resize) gives the layout a fresh window
// of the new size has: the camera's zoom and place, the HUD and every
// canvas piece.
TEST(WindowShape, AResizedWindowIsLaidOutAsAFreshOneOfItsSize) {
    const Resize cases[] = {{450, 975, 1920, 1080}, {1920, 1080, 450, 975}, {600, 500, 1080, 2340}};
    for (const Resize& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " + std::to_string(c.toW) + "x" +
                     std::to_string(c.toH));
        test::PlayedGame resized(c.fromW, c.fromH);
        Idle(resized, c.fromW, c.fromH, 30);
        Idle(resized, c.toW, c.toH, 30);
        test::PlayedGame fresh(c.toW, c.toH);
        // Both games have played 60 frames by now (30 + 30 against 60), so anything that moves
        // with time stands at the same point in each.
        Idle(fresh, c.toW, c.toH, 60);

        EXPECT_FLOAT_EQ(resized.Camera().OrthographicSize(), fresh.Camera().OrthographicSize());
        EXPECT_NEAR(resized.CameraY(), fresh.CameraY(), 1e-3f);
        EXPECT_EQ(resized.Main().GetScene().Stage().x, fresh.Main().GetScene().Stage().x);
        EXPECT_EQ(resized.Main().GetScene().Stage().w, fresh.Main().GetScene().Stage().w);
        const std::vector<Placed> a = CanvasLayout(resized);
        const std::vector<Placed> b = CanvasLayout(fresh);
        // Stops here on a mismatch, because the loop below indexes both lists with the size of the
        // first.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].path, b[i].path);
            EXPECT_NEAR(a[i].centre.x, b[i].centre.x, 0.5f) << a[i].path;
            EXPECT_NEAR(a[i].centre.y, b[i].centre.y, 0.5f) << a[i].path;
            EXPECT_NEAR(a[i].corner.x, b[i].corner.x, 0.5f) << a[i].path;
            EXPECT_NEAR(a[i].corner.y, b[i].corner.y, 0.5f) << a[i].path;
        }
    }
}

// A wide window: the column in the middle, every pixel beside it drawn
// (no stale image at the sides), the HUD inside the column.
TEST(WindowShape, AWideWindowShowsTheColumnWithItsSidesFilled) {
    test::PlayedGame game(1920, 1080);
    HeadlessBackend& backend = game.backend;
    // Magenta marks what the next frame leaves untouched: a pixel that still has this colour
    // afterwards was not drawn.
    backend.Renderer().Clear({255, 0, 255, 255});
    game.Run(1);
    long magenta = 0;
    for (int y = 0; y < 1080; y += 3)
        for (int x = 0; x < 1920; x += 3) {
            const Color c = backend.PixelAt(x, y);
            magenta += c.r == 255 && c.g == 0 && c.b == 255;
        }
    EXPECT_EQ(magenta, 0);
    const RectI stage = game.Main().GetScene().Stage();
    EXPECT_EQ(stage.x, 711);
    int hud = 0;
    for (const Placed& p : CanvasLayout(game)) {
        if (!p.path.starts_with("/Canvas/Hud")) continue;
        ++hud;
        EXPECT_GE(p.centre.x, static_cast<float>(stage.x)) << p.path;
        EXPECT_LE(p.centre.x, static_cast<float>(stage.x + stage.w)) << p.path;
    }
    // Without this count the loop above would also pass if it met no HUD node at all.
    EXPECT_GT(hud, 3);
}

}  // namespace
}  // namespace rf
