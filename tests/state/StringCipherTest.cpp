#include "state/StringCipher.h"

#include "RijndaelTestOracle.h"
#include "state/Base64.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace rf {
namespace {

using test::Bytes;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr std::string_view kPassPhrase = "Ro9ketF4ctory";  // 13 characters, like the game's setting

StringCipher::Entropy ToEntropy(const Bytes& bytes) {
    StringCipher::Entropy e{};
    std::copy(bytes.begin(), bytes.end(), e.begin());
    return e;
}

Bytes Decoded(std::string_view envelope) {
    auto bytes = Base64::Decode(envelope);
    return bytes ? *bytes : Bytes{};
}

std::string EncodeWithOpenSsl(const Bytes& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The envelope built from independent parts: OpenSSL's PBKDF2 and Base64,
// libmcrypt's rijndael-256 in CBC, and padding of our own.
std::string OracleEnvelope(std::string_view text, std::string_view passPhrase, const Bytes& salt, const Bytes& iv) {
    Bytes key(32);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(), 32, 1000,
                                EVP_sha1(), 32, key.data()),
              1);
    const Bytes cipher = test::Mcrypt(true, "cbc", key, iv, test::Pkcs7Pad(Bytes(text.begin(), text.end())));
    Bytes all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), cipher.begin(), cipher.end());
    return EncodeWithOpenSsl(all);
}

// A save-sized JSON document: one record per line, 31 lines.
std::string SaveSizedJson() {
    std::string json =
        R"({"gameKey":"main","playerMoney":{"value":{"coefficient":1.25,"magnitude":3}},"catwalkStates":[)";
    for (int id = 0; id < 31; ++id) {
        if (id) json += ',';
        json +=
            R"({"catwalkMoney":{"value":{"coefficient":7.5,"magnitude":12}},"upgradeLevel":)" + std::to_string(id) +
            R"(,"levelCount":3,"started_at":1700000000,"is_auto":true,"id":)" + std::to_string(id) +
            R"(,"is_active":true,"prestige":{"coefficient":1.0,"magnitude":0},"lastSaveTime":1700000000,)"
            R"("zeroLN":{"coefficient":0.0,"magnitude":0},"note":"padding to make the line as long as a real one"})";
    }
    json += "]}";
    return json;
}

// libmcrypt plus OpenSSL build the file; our Decrypt must read it, and our
// Encrypt must produce the very same text from the same salt and IV.
TEST(StringCipherTest, AgreesWithAnEnvelopeBuiltFromMcrypt) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    std::uniform_int_distribution<int> printable(0x20, 0x7e);
    const std::string passPhrases[] = {std::string(kPassPhrase), "", "p\xc3\xa4ss phr\xc3\xa4se \xf0\x9f\x9a\x80"};
    for (int round = 0; round < 60; ++round) {
        std::string text(length(rng), ' ');
        for (char& c : text) c = static_cast<char>(printable(rng));
        if (round % 3 == 0) text += "\xd0\xa0\xd0\xb0\xd0\xba\xd0\xb5\xd1\x82\xd0\xb0";  // non-ASCII too
        const std::string& pass = passPhrases[round % 3];
        const Bytes salt = test::RandomBytes(rng, 32);
        const Bytes iv = test::RandomBytes(rng, 32);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");

        const std::string oracle = OracleEnvelope(text, pass, salt, iv);
        const auto result = StringCipher::Decrypt(oracle, pass);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.text, text);
        EXPECT_EQ(StringCipher::Encrypt(text, pass, ToEntropy(salt), ToEntropy(iv)), oracle);
    }
}

struct RoundTripCase {
    const char* name;
    std::string text;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class StringCipherRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StringCipherRoundTripTest, DecryptsWhatItEncrypted) {
    const std::string& text = GetParam().text;
    const std::string envelope = StringCipher::Encrypt(text, kPassPhrase);

    EXPECT_EQ(envelope.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // salt, IV, and the text padded up to the next whole block (a full extra
    // block when it already fits).
    EXPECT_EQ(Decoded(envelope).size(), 64 + 32 * (text.size() / 32 + 1));

    const auto result = StringCipher::Decrypt(envelope, kPassPhrase);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text, text);
    EXPECT_TRUE(result.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, StringCipherRoundTripTest,
                         ::testing::Values(RoundTripCase{"Empty", ""}, RoundTripCase{"OneByte", "{"},
                                           RoundTripCase{"OneShortOfABlock", std::string(31, 'a')},
                                           RoundTripCase{"ExactBlock", std::string(32, 'b')},
                                           RoundTripCase{"OneOverABlock", std::string(33, 'c')},
                                           RoundTripCase{"Utf8",
                                                         "{\"description\":\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x9a\x80\"}"},
                                           RoundTripCase{"SaveSized", SaveSizedJson()}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StringCipherTest, TwoEnvelopesOfTheSameTextDifferButBothDecrypt) {
    const std::string text = SaveSizedJson();
    const std::string first = StringCipher::Encrypt(text, kPassPhrase);
    const std::string second = StringCipher::Encrypt(text, kPassPhrase);
    EXPECT_NE(first, second);

    const Bytes a = Decoded(first), b = Decoded(second);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(Bytes(a.begin(), a.begin() + 32), Bytes(b.begin(), b.begin() + 32)) << "salt reused";
    EXPECT_NE(Bytes(a.begin() + 32, a.begin() + 64), Bytes(b.begin() + 32, b.begin() + 64)) << "IV reused";

    EXPECT_EQ(StringCipher::Decrypt(first, kPassPhrase).text, text);
    EXPECT_EQ(StringCipher::Decrypt(second, kPassPhrase).text, text);
}

TEST(StringCipherTest, GeneratesFreshEntropy) {
    EXPECT_NE(StringCipher::Generate256BitsOfRandomEntropy(), StringCipher::Generate256BitsOfRandomEntropy());
}

// A line break left by whatever wrote the file is not damage.
TEST(StringCipherTest, IgnoresTrailingLineBreaks) {
    const std::string envelope = StringCipher::Encrypt("{\"a\":1}", kPassPhrase);
    for (const char* ending : {"\n", "\r\n"}) {
        const auto result = StringCipher::Decrypt(envelope + ending, kPassPhrase);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.text, "{\"a\":1}");
    }
}

// Fixed salt and IV keep every damaged input below the same from run to run.
class StringCipherErrorTest : public ::testing::Test {
protected:
    static std::string Envelope(std::string_view text) {
        StringCipher::Entropy salt{}, iv{};
        for (std::size_t i = 0; i < 32; ++i) {
            salt[i] = static_cast<uint8_t>(i);
            iv[i] = static_cast<uint8_t>(0xA0 + i);
        }
        return StringCipher::Encrypt(text, kPassPhrase, salt, iv);
    }

    static void ExpectError(std::string_view input, std::string_view passPhrase, const std::string& expected) {
        const auto result = StringCipher::Decrypt(input, passPhrase);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.text.empty());
        EXPECT_THAT(result.error, StartsWith(expected));
        EXPECT_THAT(result.error, Not(HasSubstr(std::string(kPassPhrase))));
    }
};

TEST_F(StringCipherErrorTest, SaysWhatIsWrongWithTheText) {
    const std::string good = Envelope(SaveSizedJson());

    ExpectError("", kPassPhrase, "too short");
    ExpectError("this is not a save!", kPassPhrase, "not Base64: invalid character at offset 18");
    ExpectError("QUJDRA", kPassPhrase, "not Base64: length is not a multiple of 4");
    ExpectError(good.substr(0, good.size() - 1), kPassPhrase, "not Base64");
    ExpectError(EncodeWithOpenSsl(Bytes(64, 7)), kPassPhrase, "too short: 64 bytes, need at least 96");
    ExpectError(EncodeWithOpenSsl(Bytes(64 + 33, 7)), kPassPhrase, "length not a multiple of the block");
    // Whole groups cut off the end: the ciphertext loses part of a block.
    ExpectError(good.substr(0, good.size() - 8), kPassPhrase, "length not a multiple of the block");
}

TEST_F(StringCipherErrorTest, WrongPassPhraseIsBadPadding) {
    ExpectError(Envelope(SaveSizedJson()), "Ro9ketF4ctorY", "bad padding (wrong pass phrase or damaged file)");
    ExpectError(Envelope(""), "", "bad padding (wrong pass phrase or damaged file)");
}

TEST_F(StringCipherErrorTest, DamagedPaddingIsBadPadding) {
    // In CBC a flipped byte of one block flips the same byte of the next
    // block's plaintext: here the last pad byte.
    Bytes bytes = Decoded(Envelope(SaveSizedJson()));
    bytes[bytes.size() - 33] ^= 0x01;
    ExpectError(Base64::Encode(bytes), kPassPhrase, "bad padding");
}

TEST_F(StringCipherErrorTest, TextThatIsNotUtf8IsRefused) {
    for (const char* text : {"\xc3\x28", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80", "ok\xe2\x82"}) {
        SCOPED_TRACE(test::ToHex(Bytes(text, text + std::char_traits<char>::length(text))));
        ExpectError(Envelope(text), kPassPhrase, "not UTF-8");
    }
}

// Noise of every kind comes back as an error, never as a crash or as text.
TEST(StringCipherGarbageTest, RandomInputIsAnError) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<std::size_t> rawLength(0, 300);
    std::uniform_int_distribution<std::size_t> blocks(0, 12);
    for (int round = 0; round < 300; ++round) {
        // Any bytes at all; mostly not Base64.
        const Bytes raw = test::RandomBytes(rng, rawLength(rng));
        const auto a = StringCipher::Decrypt(std::string(raw.begin(), raw.end()), kPassPhrase);
        EXPECT_FALSE(a.ok);
        EXPECT_FALSE(a.error.empty());

        // Valid Base64 of a plausible size, so the cipher itself sees noise.
        // A random last block passes the padding check about once in 256
        // tries; the text before it then still has to be UTF-8.
        const auto b =
            StringCipher::Decrypt(EncodeWithOpenSsl(test::RandomBytes(rng, 96 + 32 * blocks(rng))), kPassPhrase);
        EXPECT_FALSE(b.ok) << "round " << round;
        EXPECT_FALSE(b.error.empty());
    }
}

// A damaged byte in the salt or the ciphertext is found. (The envelope has no
// checksum: a damaged IV byte flips the same byte of the first 32 bytes of
// text and goes unnoticed here.)
TEST(StringCipherGarbageTest, DamagedSaltOrCiphertextIsAnError) {
    std::mt19937 rng(5);
    const std::string text = SaveSizedJson().substr(0, 300);
    const Bytes good = Decoded(StringCipher::Encrypt(text, kPassPhrase));
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1 - 32);
    std::uniform_int_distribution<int> flip(1, 255);
    for (int round = 0; round < 200; ++round) {
        std::size_t at = position(rng);
        if (at >= 32) at += 32;  // skip the IV
        Bytes damaged = good;
        damaged[at] ^= static_cast<uint8_t>(flip(rng));
        const auto result = StringCipher::Decrypt(Base64::Encode(damaged), kPassPhrase);
        EXPECT_FALSE(result.ok) << "byte " << at;
    }
}

}  // namespace
}  // namespace rf
