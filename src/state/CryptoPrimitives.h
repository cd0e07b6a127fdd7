#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rf::crypto {

// The few primitives the save's envelope needs from a crypto library. The
// desktop build takes them from OpenSSL; a build without it (the browser's)
// from Nettle. Both give the same bytes, which the tests check.

// PBKDF2 with HMAC-SHA1 over `passPhrase` and `salt`, filling `key`.
bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations, std::span<uint8_t> key);
// Bytes from the system's cryptographic generator; false when it has none.
bool RandomBytes(std::span<uint8_t> out);
// Zeroes `bytes` in a way the compiler does not drop.
void Wipe(std::span<uint8_t> bytes);

// Each library's own, where it is built in (for the tests).
#if RF_CRYPTO_OPENSSL
namespace openssl {
bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations, std::span<uint8_t> key);
}
#endif
#if RF_CRYPTO_NETTLE
namespace nettle {
bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations, std::span<uint8_t> key);
}
#endif

}  // namespace rf::crypto
