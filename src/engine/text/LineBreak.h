#pragma once

#include <string>
#include <string_view>

namespace rf {

// Whether a line may end between `before` and `after` where no space
// stands: between the characters of Chinese and Japanese texts and next to
// them, but never before a closing mark, a small kana or the long vowel
// mark, nor after an opening mark. Korean, like Latin, breaks at spaces.
bool CanBreakBetween(char32_t before, char32_t after);

// The columns `c` takes in a line: two for the wide characters of Chinese,
// Japanese and Korean texts, one for the rest.
int Columns(char32_t c);

// `text` broken into lines of at most `columns` columns: at spaces (which
// the break drops) and where CanBreakBetween allows. Its own '\n' stay; a
// word longer than a line keeps a line of its own. Reuses `out`.
void WrapText(std::string_view text, int columns, std::string& out);

}  // namespace rf
