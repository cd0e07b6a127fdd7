#pragma once

#include <string_view>

namespace rf {

// Opens web pages in the player's browser. Only https addresses with a host
// are let through; anything else (other schemes, files, control characters)
// is refused and logged.
class UrlOpener {
public:
    static bool IsAllowed(std::string_view url);
    // Returns whether the browser was asked to open it.
    static bool Open(std::string_view url);
};

}  // namespace rf
