/*
 * Fills lines greedily in one pass over UTF-8 text. WrapText decodes a code point at a time and
 * gathers an unbreakable piece, which a space, a newline or CanBreakBetween closes; flush then
 * puts it on the current line or starts a new one. Widths are counted with Columns, while a piece
 * is kept as byte offsets into the text, so nothing is copied before its flush.
 */
#include "engine/text/LineBreak.h"

#include <algorithm>
#include <cstddef>

#include "engine/text/Utf8.h"

namespace rf {

namespace {

// Han, kana and the marks and full-width forms set among them.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303F) ||  // radicals, CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
           (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}

// Kinsoku: what may not begin a line.
constexpr std::u32string_view kNoBreakBefore =
    U"、。，．！？）」』】〕〉》〙〗｝］｠〞・：；…‥ー〜ゝゞヽヾ々"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"!),.:;?]}%\u00BB\u2019\u201D";
// And what may not end one.
constexpr std::u32string_view kNoBreakAfter = U"（「『【〔〈《〘〖｛［｟〝([{\u00AB\u2018\u201C$\u00A3\u00A5\u20AC";

}  // namespace

bool CanBreakBetween(char32_t before, char32_t after) {
    // One ideographic neighbour is enough, so Latin next to Han may split, while two Latin or two
    // Hangul letters may not.
    if (!IsIdeographic(before) && !IsIdeographic(after)) return false;
    if (kNoBreakBefore.find(after) != std::u32string_view::npos) return false;
    return kNoBreakAfter.find(before) == std::u32string_view::npos;
}

int Columns(char32_t c) {
    return IsIdeographic(c) || IsHangul(c) ? 2 : 1;
}

void WrapText(std::string_view text, int columns, std::string& out) {
    out.clear();
    const int width = std::max(columns, 1);
    int lineColumns = 0;
    bool lineEmpty = true;
    // The piece being gathered: no break inside it.
    std::size_t pieceBegin = 0, pieceEnd = 0;
    int pieceColumns = 0;
    bool spaceBefore = false;
    char32_t last = 0;
    const auto flush = [&] {
        if (pieceEnd == pieceBegin) return;
        const int space = spaceBefore ? 1 : 0;
        // The pending space counts too: at 4 columns "ab cd" needs 2 + 1 + 2 = 5, so cd moves down
        // and, its line being empty, the space is not written.
        if (!lineEmpty && lineColumns + space + pieceColumns > width) {
            out.push_back('\n');
            lineColumns = 0;
            lineEmpty = true;
        }
        if (!lineEmpty && spaceBefore) {
            out.push_back(' ');
            ++lineColumns;
        }
        out.append(text.substr(pieceBegin, pieceEnd - pieceBegin));
        lineColumns += pieceColumns;
        lineEmpty = false;
        pieceBegin = pieceEnd;
        pieceColumns = 0;
        spaceBefore = false;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = NextCodePoint(text, pos);
        if (c == ' ' || c == '\n') {
            flush();
            pieceBegin = pieceEnd = pos;
            if (c == '\n') {
                out.push_back('\n');
                lineColumns = 0;
                lineEmpty = true;
                spaceBefore = false;
            } else {
                // Only a flag, so a run of spaces shrinks to one, and spaces at either end of a
                // line vanish.
                spaceBefore = true;
            }
            last = 0;
            continue;
        }
        // Flushes before c joins, so the break falls between last and c; spaceBefore is then
        // clear, and the pieces meet without a space if both fit.
        if (pieceEnd > pieceBegin && CanBreakBetween(last, c)) flush();
        if (pieceEnd == pieceBegin) pieceBegin = at;
        pieceEnd = pos;
        pieceColumns += Columns(c);
        last = c;
    }
    flush();
}

}  // namespace rf
