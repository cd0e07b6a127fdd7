/*
 * Converts between bytes and Base64 text. Encoding takes three bytes at a time and pads what is
 * left over. Decoding looks each character up in a table built at compile time, gathers four of
 * them into a 24-bit group and writes up to three bytes once the group is full. The first error
 * ends decoding through Fail, so the caller gets no partial output.
 */
#include "state/Base64.h"

#include <array>

namespace rf {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The markers are negative so they cannot clash with the sextet values 0 to 63 in the same table.
constexpr int8_t kInvalid = -1;
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    // Zero is the value of "A", so unused slots have to be marked explicitly.
    for (auto& v : table) v = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['='] = kPad;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<uint8_t>(c)] = kSpace;
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

std::optional<std::vector<uint8_t>> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" pack into 0x4D616E, which splits into 19, 22, 5 and 46, giving
        // "TWFu".
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits fill one sextet and part of a second, whose low four bits stay zero: "M"
        // gives "TQ==".
        const uint32_t v = uint32_t{bytes[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;     // the sextets of the current group of four
    int inGroup = 0;        // how many sextets or pads it holds so far
    int pads = 0;           // pads seen in the current group
    bool finished = false;  // a padded group ends the data
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const int8_t v = kDecode[static_cast<uint8_t>(text[pos])];
        if (v == kSpace) continue;
        if (v == kInvalid) return Fail(error, "invalid character at offset " + std::to_string(pos));
        if (finished) return Fail(error, "data after the final padding at offset " + std::to_string(pos));
        if (v == kPad) {
            // "=" may stand only in the last one or two places of a group.
            if (inGroup < 2) return Fail(error, "misplaced \"=\" at offset " + std::to_string(pos));
            ++pads;
        } else {
            if (pads > 0) return Fail(error, "misplaced \"=\" before offset " + std::to_string(pos));
            // The first sextet lands in bits 18 to 23 and the fourth in bits 0 to 5. A pad adds
            // nothing, so its place stays zero.
            group |= static_cast<uint32_t>(v) << (6 * (3 - inGroup));
        }
        if (++inGroup == 4) {
            // Our encoder leaves the unused low bits zero; anything else is damage.
            if ((pads == 2 && (group & 0xFFFF) != 0) || (pads == 1 && (group & 0xFF) != 0))
                return Fail(error, "stray bits before the padding at offset " + std::to_string(pos));
            // A full group holds three bytes, less one for each pad.
            out.push_back(static_cast<uint8_t>(group >> 16));
            if (pads < 2) out.push_back(static_cast<uint8_t>(group >> 8));
            if (pads < 1) out.push_back(static_cast<uint8_t>(group));
            finished = pads > 0;
            group = 0;
            inGroup = 0;
            pads = 0;
        }
    }
    // Catches a last group that was begun but not filled. Empty or blank text never begins one and
    // decodes to no bytes.
    if (inGroup != 0) return Fail(error, "length is not a multiple of 4");
    return out;
}

}  // namespace rf
