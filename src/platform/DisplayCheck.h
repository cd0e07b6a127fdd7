#pragma once

#include <functional>
#include <string>

namespace rf {

// Whether a window can be shown at all. Without a desktop session SDL
// would fall back to an invisible window drawn in software, burning cores
// with nothing on screen; the game says so and stops instead.
namespace DisplayCheck {

// Reads an environment variable; null when it is unset.
using Getenv = std::function<const char*(const char*)>;

// Empty when there is a display to open the window on (or a video driver
// was chosen by hand through SDL_VIDEODRIVER); else the one line to tell
// the player.
std::string Problem(const Getenv& getenv);
std::string Problem();

}  // namespace DisplayCheck

}  // namespace rf
