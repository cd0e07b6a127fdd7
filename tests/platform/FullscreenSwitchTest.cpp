#include "platform/FullscreenSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayedGame.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Scene.h"
#include "platform/IPlatformBackend.h"
#include "platform/SilentAudioBackend.h"

namespace rf {
namespace {

using Rect = FullscreenSwitch::Rect;

constexpr Rect kDisplay{0, 0, 1600, 900};
constexpr Rect kWindow{603, 22, 394, 855};

// SDL's window on an X server, as seen under Xvfb: SDL's own idea of the
// window (what the game lays out for) and the window the server shows. With
// a manager both go full screen and back; without one the server ignores
// the request while SDL takes the display's size, and on leaving SDL keeps
// that size. Moving and sizing is done as asked either way.
class FakeXWindow final : public FullscreenSwitch::Window {
public:
    explicit FakeXWindow(bool withManager) : manager(withManager) {}

    bool ManagerDoesFullscreen() override { return manager; }
    void SetSystemFullscreen(bool on) override {
        if (on == full) return;
        full = on;
        if (on) {
            windowed = shown;
            sdl = display;
            if (manager) shown = display;
        } else if (manager) {
            shown = sdl = windowed;
        }
    }
    bool IsSystemFullscreen() const override { return full; }
    Rect Geometry() const override { return sdl; }
    Rect DisplayBounds() const override { return display; }
    void SetBordered(bool b) override { bordered = b; }
    void SetGeometry(const Rect& r) override {
        // SDL only records a size asked for in full screen.
        if (full) return;
        shown = sdl = r;
    }

    bool manager;
    bool full = false;
    bool bordered = true;
    Rect display = kDisplay;
    Rect shown = kWindow;
    Rect sdl = kWindow;
    Rect windowed;
};

std::string Describe(const Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

// F11, then F11 again: full screen covers the display and leaving it gives
// the window back where it stood, with SDL's idea of the window (the size
// the game lays out for) the window the player sees at every step.
TEST(FullscreenSwitch, FullScreenAndBackShowTheWindowSdlDrawsFor) {
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "with a window manager" : "without a window manager");
        FakeXWindow window(manager);
        FullscreenSwitch fullscreen(window);

        fullscreen.Toggle();
        EXPECT_TRUE(fullscreen.IsOn());
        EXPECT_EQ(fullscreen.IsCovering(), !manager);
        EXPECT_EQ(window.shown, kDisplay) << Describe(window.shown);
        EXPECT_EQ(window.sdl, window.shown) << "SDL draws for " << Describe(window.sdl);

        fullscreen.Toggle();
        EXPECT_FALSE(fullscreen.IsOn());
        EXPECT_FALSE(fullscreen.IsCovering());
        EXPECT_EQ(window.shown, kWindow) << Describe(window.shown);
        EXPECT_EQ(window.sdl, window.shown) << "SDL draws for " << Describe(window.sdl);
        EXPECT_TRUE(window.bordered);
    }
}

TEST(FullscreenSwitch, ACoveringWindowFollowsItsDisplay) {
    FakeXWindow window(false);
    FullscreenSwitch fullscreen(window);
    fullscreen.Set(true);
    EXPECT_FALSE(window.bordered);
    // Set again: nothing moves, and leaving still finds the old place.
    fullscreen.Set(true);

    // Dragged to a second display (or the display's mode changed).
    window.display = {1600, 0, 2560, 1080};
    fullscreen.DisplayChanged();
    EXPECT_EQ(window.shown, window.display) << Describe(window.shown);

    fullscreen.Set(false);
    EXPECT_EQ(window.shown, kWindow) << Describe(window.shown);
    // A windowed window stays where the player put it.
    window.display = kDisplay;
    fullscreen.DisplayChanged();
    EXPECT_EQ(window.shown, kWindow) << Describe(window.shown);
}

// A window whose full screen is granted at once: F11 switches its output
// between the window's size and the display's. It draws nothing.
class FakeWindowBackend final : public IPlatformBackend {
public:
    class Output final : public IRenderer {
    public:
        int OutputWidth() const override { return width; }
        int OutputHeight() const override { return height; }
        void Clear(Color) override {}
        void DrawTriangles(std::span<const Vertex>, std::span<const int>) override {}
        void DrawText(std::string_view, Vec2, float, Color, TextAlign) override {}
        Vec2 MeasureText(std::string_view utf8, float pixelSize) override {
            return {0.6f * pixelSize * static_cast<float>(utf8.size()), pixelSize};
        }
        void SetClip(RectI) override {}
        int width = 450;
        int height = 975;
    };

    IRenderer& Renderer() override { return output; }
    IAudioBackend& Audio() override { return audio; }
    void PollEvents(std::vector<PlatformEvent>& events) override { events = std::exchange(queued, {}); }
    void Present() override { ++frames; }
    double Seconds() const override { return static_cast<double>(frames) / 60.0; }
    void WaitForNextFrame(double, double) override {}
    void ToggleFullscreen() override {
        full = !full;
        output.width = full ? 1600 : 450;
        output.height = full ? 900 : 975;
    }

    Output output;
    SilentAudioBackend audio;
    std::vector<PlatformEvent> queued;
    bool full = false;
    int frames = 0;
};

// F11 in the game: the frame it is pressed in is laid out for the new size,
// both ways, without a resize of the window by hand.
TEST(FullscreenKey, TheFrameOfF11IsLaidOutForTheNewSize) {
    test::TempDir dir;
    FakeWindowBackend window;
    GameRoot root(test::PlayedGame::Options(dir.Path()), window.Audio());
    MainLoop loop(window, root);
    loop.Run(80, test::PlayedGame::kFrame);
    ASSERT_NE(root.Main(), nullptr);
    const Scene& scene = root.Main()->GetScene();
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full screen" : "back in the window");
        PlatformEvent f11;
        f11.type = PlatformEvent::Type::KeyDown;
        f11.key = PlatformKey::F11;
        window.queued.push_back(f11);
        ASSERT_TRUE(loop.Step(test::PlayedGame::kFrame));
        ASSERT_EQ(window.full, full);
        EXPECT_EQ(scene.OutputWidth(), window.output.width);
        EXPECT_EQ(scene.OutputHeight(), window.output.height);
        // The factory's column stands in the middle of the output, its full height.
        const RectI stage = scene.Stage();
        EXPECT_NEAR(stage.x + stage.w * 0.5, window.output.width * 0.5, 1.0);
        EXPECT_EQ(stage.h, window.output.height);
    }
}

}  // namespace
}  // namespace rf
