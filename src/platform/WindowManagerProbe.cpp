#include "platform/WindowManagerProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#define RF_PROBE_X11 1
#endif

namespace rf {

#ifdef RF_PROBE_X11
namespace {

// A manager that ended leaves its check window's id behind: reading a window
// that is gone is an X error, which must not end the game.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The window a property of `on` names, or None.
::Window WindowProperty(Display* display, ::Window on, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = None;
    if (XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        std::memcpy(&found, data, sizeof found);
    }
    if (data != nullptr) XFree(data);
    return found;
}

bool ListsAtom(Display* display, ::Window on, Atom list, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    if (XGetWindowProperty(display, on, list, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !listed; ++i) listed = atoms[i] == wanted;
    }
    if (data != nullptr) XFree(data);
    return listed;
}

}  // namespace
#endif

bool WindowManagerDoesFullscreen(SDL_Window* window) {
#ifdef RF_PROBE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreXError);
    // A running manager names a check window on the root, and the check
    // window names itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window wm = WindowProperty(display, root, check);
    bool grants = wm != None && WindowProperty(display, wm, check) == wm;
    if (grants) {
        grants = ListsAtom(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                           XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return grants;
#else
    (void)window;
    return true;
#endif
}

}  // namespace rf
