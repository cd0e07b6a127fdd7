/*
 * Switches between a plain window and one of two kinds of full screen, with _before filled only
 * while the window covers its display by hand.
 */
#include "platform/FullscreenSwitch.h"

namespace rf {

void FullscreenSwitch::Set(bool on) {
    if (on == IsOn()) return;
    if (!on) {
        if (_before) {
            const Rect before = *_before;
            _before.reset();
            _window.SetBordered(true);
            _window.SetGeometry(before);
        } else {
            _window.SetSystemFullscreen(false);
        }
        return;
    }
    // Asked each time: a window manager may have started or ended since.
    if (_window.ManagerDoesFullscreen()) {
        _window.SetSystemFullscreen(true);
        return;
    }
    // Saved before border and size change, or leaving full screen would restore the covering
    // rectangle.
    _before = _window.Geometry();
    _window.SetBordered(false);
    _window.SetGeometry(_window.DisplayBounds());
}

void FullscreenSwitch::DisplayChanged() {
    if (!_before) return;
    const Rect bounds = _window.DisplayBounds();
    if (!(_window.Geometry() == bounds)) _window.SetGeometry(bounds);
}

}  // namespace rf
