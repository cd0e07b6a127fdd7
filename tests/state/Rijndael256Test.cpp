/*
 * Checks a cipher with 256-bit blocks and keys in two ways: fixed answers for single blocks, and
 * random padded messages in CBC mode compared with libmcrypt. The fixed answers also go through
 * libmcrypt, which ties both parts to the same reference. Test data travels as hex text or byte
 * vectors and is copied into the cipher's fixed-size arrays just before use. Results are compared
 * as hex, which keeps a failure readable.
 */
#include "state/Rijndael256.h"

#include "RijndaelTestOracle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <stdexcept>

namespace rf {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

// Copies without checking the length, so the input must not be longer than the key. A shorter
// input would leave the tail zero.
Rijndael256::Key ToKey(const Bytes& bytes) {
    Rijndael256::Key key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// The same precondition holds here: at most one block of input, with unfilled bytes left at zero.
Rijndael256::Block ToBlock(const Bytes& bytes) {
    Rijndael256::Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// Published known answers for a 256-bit block with a 256-bit key.
struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plain;
    // Must be lowercase hex, as must the plaintext, because both are compared as text with the
    // lowercase output of ToHex.
    const char* cipher;
    int iterations;  // the plaintext enciphered this many times in a row
};

constexpr const char* kZero256 = "0000000000000000000000000000000000000000000000000000000000000000";

const KnownAnswer kKnownAnswers[] = {
    // Brian Gladman's Rijndael vector set, as used by Bouncy Castle's RijndaelTest.
    {"Gladman", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a", 1},
    // NESSIE Rijndael-256-256 set 1 (one key bit set, zero text).
    {"NessieKeyBit0", "8000000000000000000000000000000000000000000000000000000000000000", kZero256,
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277", 1},
    {"NessieKeyBit0Iterated", "8000000000000000000000000000000000000000000000000000000000000000", kZero256,
     "16990d2f01f21a61678538bd10f1f231a1dcb8d4e73cddf6a33b5b5fa2368e14", 1000},
    {"NessieKeyBit1", "4000000000000000000000000000000000000000000000000000000000000000", kZero256,
     "1f00b4dd622c0b2951f25970b0ed47a65f513112daca242b5292ca314917bf94", 1},
    {"NessieKeyBit2", "2000000000000000000000000000000000000000000000000000000000000000", kZero256,
     "2aa9f4be159f9f8777561281c1cc4fcd7435e6e855e222426c309838abd5ffee", 1},
    {"NessieKeyBit3", "1000000000000000000000000000000000000000000000000000000000000000", kZero256,
     "b4adf28c3a85c337aa3150e3032b941aa49f12f911221dd91a62919cad447cfb", 1},
    // NESSIE set 2 (zero key, one text bit set).
    {"NessieTextBit0", kZero256, "8000000000000000000000000000000000000000000000000000000000000000",
     "159a08e46e616e6e9978502010daff922eb362e77dcaaf02eaeb7354eb8b8dba", 1},
    {"NessieTextBit1", kZero256, "4000000000000000000000000000000000000000000000000000000000000000",
     "2756ddecd7558b198962f092d7ba3eef45d9e287380aab8e852658092aa9dfa1", 1},
    {"NessieTextBit2", kZero256, "2000000000000000000000000000000000000000000000000000000000000000",
     "87b829fb7b0c16c408151d323fcb8b56ebc0573747d46c2b47bfd533ed3273c9", 1},
    {"NessieTextBit3", kZero256, "1000000000000000000000000000000000000000000000000000000000000000",
     "db462eec713d4cc89607dca35c4fe6e8d618c8bdacd3dd1c0a1b14e6ca8c23c6", 1},
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside the struct.
// Without it a failing case would be shown as the struct's raw bytes, which are mostly pointers.
void PrintTo(const KnownAnswer& v, std::ostream* os) {
    *os << v.name;
}

class RijndaelKnownAnswerTest : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(RijndaelKnownAnswerTest, EnciphersAndDeciphersToThePublishedValue) {
    const KnownAnswer& v = GetParam();
    const Rijndael256 cipher(ToKey(FromHex(v.key)));

    Rijndael256::Block block = ToBlock(FromHex(v.plain));
    // Input and output are the same block, so each pass enciphers the previous result, and the
    // cipher must cope with writing over its own input.
    for (int i = 0; i < v.iterations; ++i) cipher.EncryptBlock(block, block);
    EXPECT_EQ(ToHex(Bytes(block.begin(), block.end())), v.cipher);

    // Starts from the enciphered block just checked and undoes the same number of passes, so the
    // iterated case walks back through 1000 blocks to its plaintext.
    for (int i = 0; i < v.iterations; ++i) cipher.DecryptBlock(block, block);
    EXPECT_EQ(ToHex(Bytes(block.begin(), block.end())), v.plain);
}

// The oracle must agree with the published values too, or the random
// comparisons below would prove nothing.
TEST_P(RijndaelKnownAnswerTest, McryptAgreesWithThePublishedValue) {
    const KnownAnswer& v = GetParam();
    Bytes block = FromHex(v.plain);
    // One 32-byte block in ECB mode is the bare block operation, which makes it comparable with
    // EncryptBlock.
    for (int i = 0; i < v.iterations; ++i) block = test::Mcrypt(true, "ecb", FromHex(v.key), {}, block);
    EXPECT_EQ(ToHex(block), v.cipher);
}

// Test names come from the table, so each entry needs a distinct name made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Published, RijndaelKnownAnswerTest, ::testing::ValuesIn(kKnownAnswers),
                         [](const auto& p) { return std::string(p.param.name); });

// Many random keys, IVs and lengths, compared with libmcrypt in CBC both ways.
TEST(Rijndael256Test, CbcMatchesMcryptOnRandomInputs) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced
    // by its number.
    std::mt19937 rng(20240517);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    for (int round = 0; round < 400; ++round) {
        const Bytes key = test::RandomBytes(rng, 32);
        const Bytes iv = test::RandomBytes(rng, 32);
        // Padding adds 1 to 32 bytes: a length of 0 becomes 32, and 200 becomes 224. The messages
        // are therefore one to seven whole blocks, and none is empty.
        const Bytes padded = test::Pkcs7Pad(test::RandomBytes(rng, length(rng)));
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(padded.size()) + " bytes");
        const Rijndael256 cipher(ToKey(key));

        // Encryption works in place, so it gets a copy; the padded original is still needed for
        // libmcrypt and for the final comparisons.
        Bytes ours = padded;
        cipher.EncryptCbc(ToBlock(iv), ours);
        const Bytes theirs = test::Mcrypt(true, "cbc", key, iv, padded);
        // A fatal check, so the test stops at the first differing round instead of reporting the
        // same fault hundreds of times.
        ASSERT_EQ(ToHex(ours), ToHex(theirs));

        Bytes back = theirs;
        // Deciphers libmcrypt's output, while libmcrypt deciphers ours below. Crossing them keeps
        // a mistake made in both of our directions from cancelling itself out.
        cipher.DecryptCbc(ToBlock(iv), back);
        ASSERT_EQ(ToHex(back), ToHex(padded));
        ASSERT_EQ(ToHex(test::Mcrypt(false, "cbc", key, iv, ours)), ToHex(padded));
    }
}

TEST(Rijndael256Test, CbcRefusesPartialBlocks) {
    const Rijndael256 cipher(Rijndael256::Key{});
    // One full block plus one byte, so the refusal has to come from the remainder and not from the
    // data being shorter than a block. Both directions must throw.
    Bytes data(33);
    EXPECT_THROW(cipher.EncryptCbc(Rijndael256::Block{}, data), std::invalid_argument);
    EXPECT_THROW(cipher.DecryptCbc(Rijndael256::Block{}, data), std::invalid_argument);
}

}  // namespace
}  // namespace rf
