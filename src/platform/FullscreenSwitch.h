#pragma once

#include <optional>

namespace rf {

// Full screen on the desktop. Where a window manager gives full screen, the
// system's own is asked for. An X server without one ignores that request
// while SDL believes it was granted and draws for the display's size into a
// window that kept its old one; there the window is made to cover its
// display instead (an X server without a manager moves and sizes windows as
// asked), and put back where it stood when full screen ends.
class FullscreenSwitch {
public:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    // The window as the switch needs it; screen points.
    class Window {
    public:
        virtual ~Window() = default;
        // Whether a window manager runs that grants full screen.
        virtual bool ManagerDoesFullscreen() = 0;
        virtual void SetSystemFullscreen(bool on) = 0;
        virtual bool IsSystemFullscreen() const = 0;
        // Where the window stands and its size.
        virtual Rect Geometry() const = 0;
        // The display the window is on.
        virtual Rect DisplayBounds() const = 0;
        virtual void SetBordered(bool bordered) = 0;
        virtual void SetGeometry(const Rect& rect) = 0;
    };

    explicit FullscreenSwitch(Window& window) : _window(window) {}

    void Set(bool on);
    void Toggle() { Set(!IsOn()); }
    bool IsOn() const { return IsCovering() || _window.IsSystemFullscreen(); }
    // Full screen by covering the display; the window's own size and place
    // are not the player's choice meanwhile.
    bool IsCovering() const { return _before.has_value(); }
    // The window moved to another display, or the display changed its mode:
    // a covering window covers it anew.
    void DisplayChanged();

private:
    Window& _window;
    // While covering: where the window stood before.
    std::optional<Rect> _before;
};

}  // namespace rf
