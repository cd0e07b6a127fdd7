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

    struct DecryptResult {
        bool ok = false;
        std::string text;   // the plaintext when ok
        std::string error;  // what is wrong otherwise ("not Base64", "bad padding", ...)
    };

    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    static DecryptResult Decrypt(std::string_view cipherText, std::string_view passPhrase);
    static std::array<uint8_t, 32> Generate256BitsOfRandomEntropy();
};

}  // namespace rf
