/*
 * Checks Base64 encoding and decoding against published vectors, against OpenSSL on random bytes,
 * and on malformed text. Valid input is taken through both directions, while malformed input must
 * give no value and an error text that names the problem.
 */
#include "state/Base64.h"

#include "RijndaelTestOracle.h"
#include "common/TestNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

namespace rf {
namespace {

using test::Bytes;
using ::testing::StartsWith;

Bytes ToBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

struct Rfc4648Case {
    const char* plain;
    const char* encoded;
};

class Base64Rfc4648Test : public ::testing::TestWithParam<Rfc4648Case> {};

// The test vectors of RFC 4648, section 10.
TEST_P(Base64Rfc4648Test, EncodesAndDecodes) {
    const auto& c = GetParam();
    EXPECT_EQ(Base64::Encode(ToBytes(c.plain)), c.encoded);
    const auto decoded = Base64::Decode(c.encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, ToBytes(c.plain));
}

// The lengths 0 to 6 cover each remainder modulo 3: "f" needs two padding characters, "fo" one and
// "foo" none.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64Rfc4648Test,
                         ::testing::Values(Rfc4648Case{"", ""}, Rfc4648Case{"f", "Zg=="}, Rfc4648Case{"fo", "Zm8="},
                                           Rfc4648Case{"foo", "Zm9v"}, Rfc4648Case{"foob", "Zm9vYg=="},
                                           Rfc4648Case{"fooba", "Zm9vYmE="}, Rfc4648Case{"foobar", "Zm9vYmFy"}),
                         [](const auto& p) { return testing::SpelledName(p.param.plain); });

TEST(Base64Test, MatchesOpenSslOnRandomBytes) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (std::size_t n = 0; n < 300; ++n) {
        const Bytes bytes = test::RandomBytes(rng, n);
        // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock
        // appends: n = 4 gives 4 * 2 + 1 = 9.
        std::string expected(4 * ((n + 2) / 3) + 1, '\0');
        // The returned length leaves out the NUL, so the resize drops it: 8 characters for n = 4.
        expected.resize(static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), bytes.data(), static_cast<int>(n))));
        const std::string encoded = Base64::Encode(bytes);
        ASSERT_EQ(encoded, expected);
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        ASSERT_EQ(*decoded, bytes);
    }
}

TEST(Base64Test, SkipsWhitespace) {
    const auto decoded = Base64::Decode(" Zm9v\r\nYmFy\n");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, ToBytes("foobar"));
}

struct RejectCase {
    const char* text;
    const char* error;
};

class Base64RejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(Base64RejectTest, SaysWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(Base64::Decode(GetParam().text, &error).has_value());
    // A prefix match, since some rows give just the start of the message, as "Zg=a" does without
    // its offset.
    EXPECT_THAT(error, StartsWith(GetParam().error));
}

// Stray bits are those left over after the last whole byte, which must be zero. In "Zh==" the h is
// 33, binary 100001; two bits complete the byte and 0001 remains. The g of the valid "Zg==" is
// 100000 and leaves 0000.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Base64RejectTest,
    ::testing::Values(
        RejectCase{"Zm9", "length is not a multiple of 4"}, RejectCase{"Zg=", "length is not a multiple of 4"},
        RejectCase{"Zm9v!", "invalid character at offset 4"},
        RejectCase{"Zm-v", "invalid character at offset 2"},  // URL-safe alphabet is not ours
        RejectCase{"Zm\x80v", "invalid character at offset 2"}, RejectCase{"Z===", "misplaced \"=\" at offset 1"},
        RejectCase{"=AAA", "misplaced \"=\" at offset 0"}, RejectCase{"Zg=a", "misplaced \"=\""},
        RejectCase{"Zg==Zg==", "data after the final padding"}, RejectCase{"Zh==", "stray bits before the padding"},
        RejectCase{"Zm9=", "stray bits before the padding"}),
    [](const auto& p) { return testing::SpelledName(p.param.text); });

}  // namespace
}  // namespace rf
