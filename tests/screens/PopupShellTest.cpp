/*
 * Checks a PopupShell's drawing and pointer handling without a window. A recording renderer
 * captures the geometry and texts, while the shell's own screen is shown through a real
 * NavigationSystem. The fixture lays the shell out once; each test then opens it if needed, sends
 * pointer events, advances the scheduler and reads the stack count, the sounds or the captured
 * vertices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "screens/NavigationSystem.h"
#include "screens/PopupShell.h"
#include "screens/ScreenFakes.h"

namespace rf {
namespace {

// Keeps only the vertices of the latest DrawTriangles call, because assign replaces the earlier
// ones, while texts pile up over all calls. Checks by vertex index therefore refer to the last
// batch drawn.
struct RecordingRenderer final : IRenderer {
    std::vector<Vertex> vertices;
    std::vector<std::string> texts;
    // Has the same size as the fixture's SetLayout call, 450 by 975, so the drawn backdrop can be
    // compared with the output width.
    int OutputWidth() const override { return 450; }
    int OutputHeight() const override { return 975; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex> v, std::span<const int>) override {
        vertices.assign(v.begin(), v.end());
    }
    void DrawText(std::string_view utf8, Vec2, float, Color, TextAlign) override { texts.emplace_back(utf8); }
    Vec2 MeasureText(std::string_view, float) override { return {}; }
    void SetClip(RectI) override {}
};

class PopupShellTest : public ::testing::Test {
protected:
    PopupShellTest() {
        shell.SetLayout(450, 975, 400, 500);
        shell.SetTitle("Warehouse");
    }
    void Open() {
        nav.Show(shell.Screen(), {}, true);
        scheduler.Advance(0.3);
    }
    // Press and release happen at one point with no time between them; the 0.3 seconds afterwards
    // let a started hide finish before the stack is counted.
    void Tap(Vec2 p) {
        shell.OnPointerDown(p);
        shell.OnPointerUp(p);
        scheduler.Advance(0.3);
    }

    Scheduler scheduler;
    test::RecordingEffects effects;
    NavigationSystem nav{effects};
    // Must stay above the shell, whose constructor receives it.
    uint64_t siblings = 0;
    PopupShell shell{"WarehousePopup", scheduler, siblings};
};

TEST_F(PopupShellTest, HiddenShellDrawsNothingAndLetsTapsThrough) {
    RecordingRenderer renderer;
    shell.Draw(renderer);
    EXPECT_TRUE(renderer.vertices.empty());
    // A false result means the press was not taken, so whatever lies below may handle it.
    EXPECT_FALSE(shell.OnPointerDown({10, 10}));
}

TEST_F(PopupShellTest, ShownShellDrawsBackdropPanelAndTitle) {
    Open();
    // The counter starts at 0, so a larger order shows that opening moved the shell to the front.
    EXPECT_GT(shell.SiblingOrder(), 0u);
    RecordingRenderer renderer;
    shell.Draw(renderer);
    ASSERT_FALSE(renderer.vertices.empty());
    // The backdrop covers the screen.
    EXPECT_FLOAT_EQ(renderer.vertices[0].position.x, 0.0f);
    // Vertex 2 lies on the backdrop's right edge. The first four vertices belong to the backdrop,
    // and the panel starts at vertex 4.
    EXPECT_FLOAT_EQ(renderer.vertices[2].position.x, 450.0f);
    EXPECT_EQ(renderer.texts, std::vector<std::string>{"Warehouse"});
    const RectI content = shell.ContentRect();
    const RectI panel = shell.PanelRect();
    EXPECT_GT(content.y, panel.y);
    EXPECT_LT(content.x + content.w, panel.x + panel.w);
}

TEST_F(PopupShellTest, PanelIsDrawnSmallAtTheStartOfTheShow) {
    nav.Show(shell.Screen(), {}, true);
    // One frame into a 0.3 second show, scale and opacity are both still well short of their end
    // values.
    scheduler.Advance(1.0 / 60.0);
    RecordingRenderer renderer;
    shell.Draw(renderer);
    ASSERT_GT(renderer.vertices.size(), 8u);
    // Vertex 4 is the panel edge's top left corner; scaled towards the centre.
    const RectI panel = shell.PanelRect();
    EXPECT_GT(renderer.vertices[4].position.x, static_cast<float>(panel.x));
    // The backdrop fades together with the popup, so its drawn alpha is below the style's full
    // value.
    EXPECT_LT(renderer.vertices[0].color.a, PopupShell::Style{}.backdrop.a);
}

TEST_F(PopupShellTest, TapOnTheBackdropCloses) {
    Open();
    Tap({5, 5});
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_EQ(effects.played, std::vector<Audio>{Audio::popup_closed});
}

TEST_F(PopupShellTest, TapOnThePanelKeepsItOpen) {
    Open();
    const RectI content = shell.ContentRect();
    // Five pixels inside the content's corner, so the point is on the panel but clear of its edge.
    Tap({static_cast<float>(content.x + 5), static_cast<float>(content.y + 5)});
    EXPECT_EQ(nav.GetStackCount(), 1);
    EXPECT_TRUE(effects.played.empty());
}

TEST_F(PopupShellTest, CloseControlCloses) {
    Open();
    const RectI close = shell.CloseRect();
    Tap({static_cast<float>(close.x + close.w / 2), static_cast<float>(close.y + close.h / 2)});
    EXPECT_EQ(nav.GetStackCount(), 0);
}

// A close needs the release on the control too. The release point lies on the content, so it
// counts neither as the control nor as the backdrop.
TEST_F(PopupShellTest, PressOnTheCloseControlReleasedElsewhereOnThePanelDoesNotClose) {
    Open();
    const RectI close = shell.CloseRect();
    const RectI content = shell.ContentRect();
    shell.OnPointerDown({static_cast<float>(close.x + 2), static_cast<float>(close.y + 2)});
    shell.OnPointerUp({static_cast<float>(content.x + 5), static_cast<float>(content.y + 5)});
    scheduler.Advance(0.3);
    EXPECT_EQ(nav.GetStackCount(), 1);
}

}  // namespace
}  // namespace rf
