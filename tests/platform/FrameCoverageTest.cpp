#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"

namespace rf {
namespace {

constexpr Color kMagenta{255, 0, 255, 255};

// Draws into the game's image and counts the clears.
class ClearCounting final : public IRenderer {
public:
    explicit ClearCounting(IRenderer& to) : _to(to) {}
    int OutputWidth() const override { return _to.OutputWidth(); }
    int OutputHeight() const override { return _to.OutputHeight(); }
    void Clear(Color color) override {
        ++clears;
        _to.Clear(color);
    }
    void DrawTriangles(std::span<const Vertex> v, std::span<const int> i) override { _to.DrawTriangles(v, i); }
    void DrawText(std::string_view t, Vec2 p, float s, Color c, TextAlign a) override { _to.DrawText(t, p, s, c, a); }
    Vec2 MeasureText(std::string_view t, float s) override { return _to.MeasureText(t, s); }
    void SetClip(RectI r) override { _to.SetClip(r); }
    int clears = 0;

private:
    IRenderer& _to;
};

// The main scene skips the backdrop clear when the world's column covers
// the screen. Paint the frame magenta first: whatever is left magenta was
// covered by nothing.
struct FrameCoverage : ::testing::Test {
    test::PlayedGame game;
    ClearCounting counting{game.backend.Renderer()};

    void OwnLines(int count) {
        GameSession& sim = game.root.Simulation();
        sim.State().playerMoney.SetValue(LargeNumber(1.0, 30));
        for (int i = 0; i < count; ++i)
            sim.Shop().UnlockLine(*sim.Lines().GetGenerators().at(static_cast<std::size_t>(i)));
        game.Idle(2);
    }
    long UncoveredAfterDraw() {
        IRenderer& r = game.backend.Renderer();
        r.Clear(kMagenta);
        game.root.Draw(counting);
        long n = 0;
        for (int y = 0; y < game.Height(); ++y)
            for (int x = 0; x < game.Width(); ++x) {
                const Color c = game.backend.PixelAt(x, y);
                n += c.r == kMagenta.r && c.g == kMagenta.g && c.b == kMagenta.b;
            }
        return n;
    }
};

TEST_F(FrameCoverage, NothingIsLeftUnpaintedWhenTheCameraMovesAfterTheViews) {
    OwnLines(12);
    EXPECT_EQ(UncoveredAfterDraw(), 0) << "at rest on the yard";
    ASSERT_EQ(counting.clears, 0) << "the column covers the screen: no clear, so a gap would show";
    // The views update before the camera's late move (a drag, a fling, a
    // glide): camera moves of up to three units between the views' update
    // and the drawing, down the whole column, in both directions.
    OrthographicCamera& camera = game.Main().GetScene().Camera();
    const float top = camera.Position().y;
    for (float y = top; y > top - 40.0f; y -= 0.37f) {
        for (float move : {-3.0f, -1.5f, 1.5f, 3.0f}) {
            camera.SetPosition({camera.Position().x, y});
            game.Idle(1);
            camera.SetPosition({camera.Position().x, y + move});
            ASSERT_EQ(UncoveredAfterDraw(), 0) << "camera at " << y << " moved by " << move;
        }
    }
    // Past the sky's top the backdrop is cleared again.
    EXPECT_GT(counting.clears, 0);
}

}  // namespace
}  // namespace rf
