/*
 * Decodes one UTF-8 sequence: the lead byte sets its length and the smallest value allowed, and
 * every failure returns U+FFFD one byte on.
 */
#include "engine/text/Utf8.h"

namespace rf {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Tested before the loop, which would otherwise read past the end of a cut sequence.
    if (text.size() - pos < length) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // For E3 81 82, cp runs 0x3, 0xC1, 0x3042.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and beyond Unicode are not characters.
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        // C0 80 decodes to 0, below 0x80, so it gives U+FFFD twice: here, then for the stray 80.
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

}  // namespace rf
