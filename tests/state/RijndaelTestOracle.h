#pragma once

// libmcrypt's "rijndael-256" as an independent oracle for our own cipher, and
// a few byte helpers shared by the cipher tests. Only the test binary links
// libmcrypt.

#include <mcrypt.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rf::test {

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(std::string_view hex) {
    auto nibble = [](char c) -> uint8_t {
        if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
        throw std::invalid_argument("bad hex digit");
    };
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
    Bytes out;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return out;
}

inline std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(byte(rng));
    return out;
}

// PKCS#7 to a 32-byte block, written independently of the code under test.
inline Bytes Pkcs7Pad(Bytes data) {
    const std::size_t pad = 32 - data.size() % 32;
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    return data;
}

// Runs libmcrypt's rijndael-256 over whole blocks. mode is "ecb" or "cbc";
// iv is ignored for ECB.
inline Bytes Mcrypt(bool encrypt, const char* mode, const Bytes& key, const Bytes& iv, Bytes data) {
    std::string algorithm = MCRYPT_RIJNDAEL_256;
    std::string modeName = mode;
    MCRYPT td = mcrypt_module_open(algorithm.data(), nullptr, modeName.data(), nullptr);
    if (td == MCRYPT_FAILED) throw std::runtime_error("mcrypt_module_open failed");
    Bytes keyCopy = key;
    Bytes ivCopy = iv.empty() ? Bytes(32, 0) : iv;
    if (mcrypt_generic_init(td, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
        mcrypt_module_close(td);
        throw std::runtime_error("mcrypt_generic_init failed");
    }
    int rc = 0;
    if (!data.empty())
        rc = encrypt ? mcrypt_generic(td, data.data(), static_cast<int>(data.size()))
                     : mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    if (rc != 0) throw std::runtime_error("mcrypt (de)cipher failed");
    return data;
}

}  // namespace rf::test
