#include "platform/FullscreenSwitch.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace rf
