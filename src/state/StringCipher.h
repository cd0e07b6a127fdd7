#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rf {

// The save file's envelope: Base64(salt[32] | iv[32] | Rijndael-256-CBC
// ciphertext), key from PBKDF2-HMAC-SHA1 (1000 iterations) over the pass
// phrase.
class StringCipher {
public:
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    using Entropy = std::array<uint8_t, 32>;

    struct DecryptResult {
        bool ok = false;
        std::string text;   // the plaintext when ok
        std::string error;  // what is wrong otherwise ("not Base64", "bad padding", ...); never the pass phrase
    };

    // Fresh salt and IV on every call, so two envelopes of the same text
    // differ. Throws std::runtime_error only when the system has no
    // cryptographic randomness or key derivation fails.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    // The same envelope with the salt and IV given: for tests and tools that
    // need a reproducible file. The game uses the form above.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase, const Entropy& salt,
                               const Entropy& iv);
    // Never throws on bad input: every fault of the text comes back as an error.
    static DecryptResult Decrypt(std::string_view cipherText, std::string_view passPhrase);
    // 32 bytes from the system's cryptographic generator; throws
    // std::runtime_error if it cannot deliver.
    static Entropy Generate256BitsOfRandomEntropy();
};

}  // namespace rf
