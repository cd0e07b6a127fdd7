#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);

    // Decodes strictly: only the alphabet, "=" only as the final padding,
    // whole groups of four and zero bits under the padding. ASCII whitespace
    // is skipped, so a line break left at the end of a file does not spoil
    // it. On failure, error (if given) says what is wrong and where.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace rf
