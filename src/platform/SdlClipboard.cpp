/*
 * Passes text to and from SDL's clipboard; Get copies SDL's buffer into a string before freeing
 * it.
 */
#include "platform/SdlClipboard.h"

#include <SDL.h>

namespace rf::SdlClipboard {

void Set(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

std::string Get() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string copy(text);
    SDL_free(text);
    return copy;
}

}  // namespace rf::SdlClipboard
