#pragma once

#include <cstddef>
#include <string_view>

namespace rf {

// The code point at `pos` of `text`; moves `pos` past it. A malformed or
// cut sequence reads as U+FFFD and `pos` moves on by one byte, so every
// byte is read once. `pos` must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace rf
