/*
 * Puts key derivation, random bytes and wiping behind one set of functions, whichever library is
 * built in. With both libraries enabled, both derivation wrappers are compiled but the general
 * functions use OpenSSL. Without OpenSSL, derivation goes to Nettle, while random bytes come from
 * the operating system and wiping is done by hand.
 */
#include "state/CryptoPrimitives.h"

#include <algorithm>

#if RF_CRYPTO_OPENSSL
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif
#if RF_CRYPTO_NETTLE
#include <nettle/pbkdf2.h>
#include <unistd.h>
#endif

#if !RF_CRYPTO_OPENSSL && !RF_CRYPTO_NETTLE
#error "the save's envelope needs OpenSSL or Nettle"
#endif

namespace rf::crypto {

#if RF_CRYPTO_OPENSSL
bool openssl::Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations,
                             std::span<uint8_t> key) {
    // An empty view may carry a null pointer, so a real address is passed along with length zero.
    static const char kEmpty[] = "";
    const char* pass = passPhrase.empty() ? kEmpty : passPhrase.data();
    // The library takes lengths as int, so the sizes must fit one. It returns 1 for success.
    return PKCS5_PBKDF2_HMAC(pass, static_cast<int>(passPhrase.size()), salt.data(), static_cast<int>(salt.size()),
                             iterations, EVP_sha1(), static_cast<int>(key.size()), key.data()) == 1;
}
#endif

#if RF_CRYPTO_NETTLE
bool nettle::Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations,
                            std::span<uint8_t> key) {
    // The cast to unsigned below would turn a negative count into a huge one.
    if (iterations < 1) return false;
    static const uint8_t kEmpty[1] = {0};
    const auto* pass = passPhrase.empty() ? kEmpty : reinterpret_cast<const uint8_t*>(passPhrase.data());
    ::pbkdf2_hmac_sha1(passPhrase.size(), pass, static_cast<unsigned>(iterations), salt.size(), salt.data(), key.size(),
                       key.data());
    return true;
}
#endif

#if RF_CRYPTO_OPENSSL

bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations,
                    std::span<uint8_t> key) {
    return openssl::Pbkdf2HmacSha1(passPhrase, salt, iterations, key);
}

bool RandomBytes(std::span<uint8_t> out) {
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

void Wipe(std::span<uint8_t> bytes) {
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

#else

bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const uint8_t> salt, int iterations,
                    std::span<uint8_t> key) {
    return nettle::Pbkdf2HmacSha1(passPhrase, salt, iterations, key);
}

bool RandomBytes(std::span<uint8_t> out) {
    // getentropy gives at most 256 bytes a call.
    for (std::size_t done = 0; done < out.size();) {
        // A request for 600 bytes is filled in steps of 256, 256 and 88.
        const std::size_t n = std::min<std::size_t>(256, out.size() - done);
        // Earlier steps may have filled part of the buffer by now, so its contents are not to be
        // used after false.
        if (::getentropy(out.data() + done, n) != 0) return false;
        done += n;
    }
    return true;
}

void Wipe(std::span<uint8_t> bytes) {
    // Writes through a volatile pointer must be carried out even if nothing reads the bytes
    // afterwards.
    volatile uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

#endif

}  // namespace rf::crypto
