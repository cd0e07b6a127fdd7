#pragma once

struct SDL_Window;

namespace rf {

// Whether the window's desktop grants full screen. Under X11 that takes a
// window manager that follows the freedesktop rules and lists full screen
// among what it supports; elsewhere (Wayland, other systems, the browser)
// the system always does.
bool WindowManagerDoesFullscreen(SDL_Window* window);

}  // namespace rf
