/*
 * Decides from environment variables alone, and only on Linux and FreeBSD, whether a window has a
 * display to open on; other platforms report no problem.
 */
#include "platform/DisplayCheck.h"

#include <cstdlib>

namespace rf {

namespace {

bool IsSet(const DisplayCheck::Getenv& getenv, const char* name) {
    const char* value = getenv(name);
    // A variable set to nothing, as by DISPLAY=, counts as unset.
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::string DisplayCheck::Problem(const Getenv& getenv) {
#if defined(__linux__) || defined(__FreeBSD__)
    if (IsSet(getenv, "SDL_VIDEODRIVER") || IsSet(getenv, "DISPLAY") || IsSet(getenv, "WAYLAND_DISPLAY")) return {};
    return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set): start the game from a desktop "
           "session, or run it without a window, for example: rocket-factory --headless --frames 600 "
           "--screenshot shot.png";
#else
    (void)getenv;
    return {};
#endif
}

std::string DisplayCheck::Problem() {
    // The wrapper gives std::getenv the exact signature Getenv names.
    return Problem([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace rf
