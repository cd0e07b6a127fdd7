#include <gtest/gtest.h>

#include "platform/UrlOpener.h"

namespace rf {
namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlOpenerCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerCases, OnlyHttpsWithAHostIsOpened) {
    EXPECT_EQ(UrlOpener::IsAllowed(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlOpenerCases,
    ::testing::Values(UrlCase{"https://example.com/privacy", true}, UrlCase{"HTTPS://example.com/terms", true},
                      UrlCase{"https://example.com", true}, UrlCase{"http://example.com/privacy", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"https://", false}, UrlCase{"https:///privacy", false},
                      UrlCase{"https://user@evil.example/privacy", false}, UrlCase{"https://example.com/a b", false},
                      UrlCase{"https://example.com/\n", false}, UrlCase{" https://example.com", false},
                      UrlCase{"", false}));

TEST(UrlOpener, RefusedAddressesNeverReachTheBrowser) {
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
}

}  // namespace
}  // namespace rf
