/*
 * Turns a text into a self-contained encrypted envelope and back. Encryption derives a key from
 * the pass phrase and a salt, lays out salt, IV and padded text in one buffer, encrypts the part
 * after the 64-byte header in place and encodes the whole as Base64. Decryption runs the same path
 * backwards and checks each stage before starting the next. Encryption reports failure by
 * throwing, decryption by a result with an error text. No state survives a call: salt and IV
 * travel in the envelope, so a reader needs only the pass phrase.
 */
#include "state/StringCipher.h"

#include "state/Base64.h"
#include "state/Rijndael256.h"

#include "state/CryptoPrimitives.h"

#include <stdexcept>
#include <vector>

namespace rf {

namespace {

constexpr std::size_t kSaltSize = 32;
constexpr std::size_t kIvSize = 32;
constexpr std::size_t kHeaderSize = kSaltSize + kIvSize;
constexpr std::size_t kBlock = Rijndael256::BlockSize;
// Keysize counts bits, KeySize bytes: 256 / 8 = 32. A mismatch stops the build.
static_assert(StringCipher::Keysize / 8 == Rijndael256::KeySize);

// Wipes the derived key however the caller leaves.
struct DerivedKey {
    Rijndael256::Key bytes{};
    ~DerivedKey() { crypto::Wipe(bytes); }
};

// The salt pointer carries no length, so the caller must guarantee kSaltSize readable bytes.
// Decrypt does so by checking the size of the decoded buffer first.
bool DeriveKey(std::string_view passPhrase, const uint8_t* salt, DerivedKey& key) {
    return crypto::Pbkdf2HmacSha1(passPhrase, std::span<const uint8_t>(salt, kSaltSize),
                                  StringCipher::DerivationIterations, key.bytes);
}

// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // C0 and C1 could only begin overlong forms and 80..BF are continuation bytes, so as lead
        // bytes they all end in the final else.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            // Only the second byte's range depends on the lead byte. E0 80 80 is overlong and
            // fails against A0; ED A0 80 would be the surrogate U+D800 and fails against 9F.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Keeps the reads below inside the buffer: E2 with one byte after it needs 3 but has 2, so
        // it is rejected here.
        if (n - i < len) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

StringCipher::DecryptResult Failure(std::string error) {
    StringCipher::DecryptResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

StringCipher::Entropy StringCipher::Generate256BitsOfRandomEntropy() {
    Entropy bytes{};
    if (!crypto::RandomBytes(bytes)) throw std::runtime_error("no cryptographic random bytes available");
    return bytes;
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    const Entropy salt = Generate256BitsOfRandomEntropy();
    const Entropy iv = Generate256BitsOfRandomEntropy();
    return Encrypt(plainText, passPhrase, salt, iv);
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase, const Entropy& salt,
                                  const Entropy& iv) {
    DerivedKey key;
    if (!DeriveKey(passPhrase, salt.data(), key)) throw std::runtime_error("key derivation failed");

    // PKCS#7 always adds 1..32 bytes, a whole block when the text fits exactly.
    const std::size_t pad = kBlock - plainText.size() % kBlock;
    // Filling the buffer with the pad value writes the padding in advance; the copies below
    // overwrite everything but the tail. A 5-byte text gets pad 27, and 64 + 5 + 27 = 96 bytes.
    std::vector<uint8_t> envelope(kHeaderSize + plainText.size() + pad, static_cast<uint8_t>(pad));
    std::copy(salt.begin(), salt.end(), envelope.begin());
    std::copy(iv.begin(), iv.end(), envelope.begin() + kSaltSize);
    std::copy(plainText.begin(), plainText.end(), envelope.begin() + kHeaderSize);

    Rijndael256 cipher(key.bytes);
    // The header stays unencrypted because Decrypt needs the salt and IV before it can decrypt
    // anything.
    cipher.EncryptCbc(iv, std::span<uint8_t>(envelope).subspan(kHeaderSize));
    return Base64::Encode(envelope);
}

StringCipher::DecryptResult StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    std::string base64Error;
    auto decoded = Base64::Decode(cipherText, &base64Error);
    if (!decoded) return Failure("not Base64: " + base64Error);
    std::vector<uint8_t>& bytes = *decoded;

    // Even an empty text is padded to one block, so no envelope is shorter than 64 + 32 = 96
    // bytes.
    if (bytes.size() < kHeaderSize + kBlock)
        return Failure("too short: " + std::to_string(bytes.size()) + " bytes, need at least " +
                       std::to_string(kHeaderSize + kBlock));
    const std::size_t cipherSize = bytes.size() - kHeaderSize;
    if (cipherSize % kBlock != 0)
        return Failure("length not a multiple of the block: " + std::to_string(cipherSize) +
                       " bytes of ciphertext, block " + std::to_string(kBlock));

    Rijndael256::Block iv;
    std::copy(bytes.begin() + kSaltSize, bytes.begin() + kHeaderSize, iv.begin());
    DerivedKey key;
    if (!DeriveKey(passPhrase, bytes.data(), key)) return Failure("key derivation failed");

    std::span<uint8_t> body = std::span<uint8_t>(bytes).subspan(kHeaderSize);
    Rijndael256(key.bytes).DecryptCbc(iv, body);

    // A wrong pass phrase turns the last block into noise, which passes this
    // check only about once in 256 tries.
    const uint8_t pad = body.back();
    // The upper bound also keeps the loop inside the body, which holds at least one block.
    bool padOk = pad >= 1 && pad <= kBlock;
    for (std::size_t i = 0; padOk && i < pad; ++i) padOk = body[body.size() - 1 - i] == pad;
    if (!padOk) return Failure("bad padding (wrong pass phrase or damaged file)");

    // A body that is all padding gives 0 here and decrypts successfully to an empty text.
    const std::size_t textSize = body.size() - pad;
    if (!IsValidUtf8(body.data(), textSize)) return Failure("not UTF-8 (wrong pass phrase or damaged file)");

    DecryptResult result;
    result.ok = true;
    result.text.assign(reinterpret_cast<const char*>(body.data()), textSize);
    return result;
}

}  // namespace rf
