/*
 * Passes a web address to SDL for the player's browser, after Open has itself put it through
 * IsAllowed, and logs a refusal as well as an SDL failure before it returns false.
 */
#include "platform/UrlOpener.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/Log.h"

namespace rf {

bool UrlOpener::IsAllowed(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // The host is what comes before the first '/', '?' or '#'; credentials
    // (user@host) could disguise where the link goes.
    const std::string_view rest = url.substr(scheme.size());
    // Without a delimiter find_first_of gives npos and substr takes all that is left: "a.b/c"
    // gives "a.b", and "a.b" stays whole.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != '.' && host.front() != ':';
}

bool UrlOpener::Open(std::string_view url) {
    const std::string text(url);
    if (!IsAllowed(url)) {
        Log::Warning("url: refused to open " + text);
        return false;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning("url: cannot open " + text + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace rf
