/*
 * Runs a table of named addresses through UrlOpener::IsAllowed and sends one refused address
 * through UrlOpener::Open. The table holds accepted and refused rows, so a rule that turns too
 * strict fails here as surely as one that turns too loose.
 */
#include <gtest/gtest.h>

#include "common/TestNames.h"
#include "platform/UrlOpener.h"

namespace rf {
namespace {

struct UrlCase {
    const char* name;
    const char* url;
    bool allowed;
};

class UrlOpenerCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerCases, OnlyHttpsWithAHostIsOpened) {
    EXPECT_EQ(UrlOpener::IsAllowed(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlOpenerCases,
                         ::testing::Values(UrlCase{"HttpsPage", "https://example.com/privacy", true},
                                           UrlCase{"UpperCaseScheme", "HTTPS://example.com/terms", true},
                                           UrlCase{"HttpsHostAlone", "https://example.com", true},
                                           UrlCase{"PlainHttp", "http://example.com/privacy", false},
                                           UrlCase{"FileScheme", "file:///etc/passwd", false},
                                           UrlCase{"Script", "javascript:alert(1)", false},
                                           UrlCase{"NoHost", "https://", false},
                                           UrlCase{"EmptyHost", "https:///privacy", false},
                                           UrlCase{"UserPart", "https://user@evil.example/privacy", false},
                                           UrlCase{"Space", "https://example.com/a b", false},
                                           UrlCase{"LineFeed", "https://example.com/\n", false},
                                           UrlCase{"LeadingSpace", " https://example.com", false},
                                           UrlCase{"Empty", "", false}),
                         testing::ByName{});

TEST(UrlOpener, RefusedAddressesNeverReachTheBrowser) {
    // Open has to report the refusal through its result; IsAllowed alone being right would not
    // show that Open asks it.
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
}

}  // namespace
}  // namespace rf
