#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/CryptoPrimitives.h"

namespace rf {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (const uint8_t b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

struct Derivation {
    std::string pass;
    std::string salt;
    int iterations;
    std::size_t length;
};

const std::vector<Derivation>& Derivations() {
    static const std::vector<Derivation> cases = {
        {"password", "salt", 1, 20},
        {"password", "salt", 4096, 20},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25},
        {"", std::string(32, '\x7f'), 1000, 32},
        // A pass phrase longer than SHA-1's block is hashed first.
        {std::string(100, 'k'), std::string(32, '\0'), 1000, 32},
        {"pass\0word", "sa\0lt", 4096, 16},
    };
    return cases;
}

std::vector<uint8_t> Derive(bool (*derive)(std::string_view, std::span<const uint8_t>, int, std::span<uint8_t>),
                            const Derivation& d) {
    std::vector<uint8_t> key(d.length);
    const std::vector<uint8_t> salt(d.salt.begin(), d.salt.end());
    EXPECT_TRUE(derive(d.pass, salt, d.iterations, key));
    return key;
}

TEST(CryptoPrimitives, DerivesTheKnownPbkdf2HmacSha1Keys) {
    // RFC 6070's vectors.
    const std::vector<std::string> expected = {
        "0c60c80f961f0e71f3a9b524af6012062fe037a6",
        "4b007901b765489abead49d926f721d065a429c1",
        "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Hex(Derive(&crypto::Pbkdf2HmacSha1, Derivations()[i])), expected[i]) << i;
}

#if RF_CRYPTO_OPENSSL && RF_CRYPTO_NETTLE
// The browser build derives with Nettle: its keys must be OpenSSL's, or a
// save made on one could not be read on the other.
TEST(CryptoPrimitives, NettleDerivesTheKeysOpenSslDerives) {
    for (const Derivation& d : Derivations())
        EXPECT_EQ(Hex(Derive(&crypto::nettle::Pbkdf2HmacSha1, d)), Hex(Derive(&crypto::openssl::Pbkdf2HmacSha1, d)))
            << d.pass << " x" << d.iterations;
}
#endif

TEST(CryptoPrimitives, RandomBytesAreFreshAndWipeZeroes) {
    std::vector<uint8_t> a(600), b(600);
    ASSERT_TRUE(crypto::RandomBytes(a));
    ASSERT_TRUE(crypto::RandomBytes(b));
    EXPECT_NE(a, b);
    // More than one call's worth arrives whole: no zero tail.
    EXPECT_NE(std::vector<uint8_t>(a.end() - 32, a.end()), std::vector<uint8_t>(32, 0));
    crypto::Wipe(a);
    EXPECT_EQ(a, std::vector<uint8_t>(600, 0));
}

}  // namespace
}  // namespace rf
