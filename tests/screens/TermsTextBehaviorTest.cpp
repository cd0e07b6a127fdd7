/*
 * Tests how taps on a text with links become opened legal pages, and which base addresses are
 * accepted at all. TermsTextBehavior asks a fake link text which link lies under a point and
 * passes the resulting address to a recording opener, so an empty list means nothing was opened.
 * Further tests cover the pressed-link colour and the exact matching done by LegalPages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/LegalPages.h"
#include "screens/TermsTextBehavior.h"

namespace rf {
namespace {

// Two links side by side: [0, 100) and [100, 200) on x; nothing beyond.
struct FakeLinkText final : ILinkText {
    std::vector<std::string> ids{"privacy", "terms"};
    std::vector<Color> linkColors{Color{20, 20, 20, 255}, Color{20, 20, 20, 255}};
    Color textColor{20, 20, 20, 255};
    // Ignores y. The check for negative x is needed because the cast truncates towards zero: -50 /
    // 100 would become 0 and hit the first link. An x of 500 gives 5, which is not below 2, so the
    // result is -1.
    int FindLinkAt(Vec2 p) const override {
        const int i = p.x < 0 ? -1 : static_cast<int>(p.x / 100.0f);
        return i < static_cast<int>(ids.size()) ? i : -1;
    }
    int LinkCount() const override { return static_cast<int>(ids.size()); }
    // Does no range check; the index must come from FindLinkAt or lie below LinkCount().
    std::string_view LinkId(int index) const override { return ids[static_cast<std::size_t>(index)]; }
    Color TextColor() const override { return textColor; }
    void SetLinkColor(int index, Color c) override { linkColors[static_cast<std::size_t>(index)] = c; }
};

struct RecordingOpener final : IUrlOpener {
    std::vector<std::string> opened;
    // Copies the text, since the view may not outlive the call.
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
};

bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// These are points, not link ids: the first lies in slot 0, the second in slot 1, the third beyond
// both.
constexpr Vec2 kPrivacy{50, 5};
constexpr Vec2 kTerms{150, 5};
constexpr Vec2 kNoLink{500, 5};

// An empty opened list means that the tap must open nothing, whether the address was refused or no
// link was hit.
struct LinkCase {
    const char* name;
    const char* address;
    Vec2 tap;
    std::vector<std::string> opened;
};

std::ostream& operator<<(std::ostream& os, const LinkCase& c) {
    return os << c.name;
}

class LegalLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LegalLinkTest, OnlyTheTwoHttpsLegalPagesOpen) {
    const auto& c = GetParam();
    FakeLinkText text;
    RecordingOpener opener;
    // A refused address does not throw here; it only shows as a click that opens nothing.
    TermsTextBehavior behavior(text, opener, c.address);
    behavior.OnPointerClick(c.tap);
    EXPECT_EQ(opener.opened, c.opened);
}

// Accepted bases keep their port and path, and a trailing slash is dropped so that joining gives
// /privacy rather than //privacy. The rest are refused: another scheme, no host, a user part, a
// query or a space. The scheme comparison is case sensitive, so HTTPS is refused too.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LegalLinkTest,
    ::testing::Values(
        LinkCase{"Privacy", "https://rocket.example.com", kPrivacy, {"https://rocket.example.com/privacy"}},
        LinkCase{"Terms", "https://rocket.example.com", kTerms, {"https://rocket.example.com/terms"}},
        LinkCase{"NoLinkUnderTheTap", "https://rocket.example.com", kNoLink, {}},
        LinkCase{"TrailingSlash", "https://rocket.example.com/", kPrivacy, {"https://rocket.example.com/privacy"}},
        LinkCase{"WithPathAndPort", "https://example.com:8443/game", kTerms, {"https://example.com:8443/game/terms"}},
        LinkCase{"PlainHttp", "http://rocket.example.com", kPrivacy, {}},
        LinkCase{"OtherScheme", "javascript:alert(1)", kPrivacy, {}},
        LinkCase{"FileScheme", "file:///etc/passwd", kTerms, {}}, LinkCase{"Empty", "", kPrivacy, {}},
        LinkCase{"NoHost", "https://", kPrivacy, {}},
        LinkCase{"UserPart", "https://evil.example@rocket.example.com", kPrivacy, {}},
        LinkCase{"Query", "https://rocket.example.com/?next=evil", kPrivacy, {}},
        LinkCase{"Space", "https://rocket.example.com/a b", kTerms, {}},
        LinkCase{"UpperCaseScheme", "HTTPS://rocket.example.com", kTerms, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LegalLinks, AnyLinkOtherThanPrivacyOpensTheTerms) {
    FakeLinkText text;
    // Slot 0 now holds an unknown id and slot 1 holds privacy, which shows that the id decides,
    // not the position. The tap at kPrivacy therefore opens the terms.
    text.ids = {"imprint", "privacy"};
    RecordingOpener opener;
    TermsTextBehavior behavior(text, opener, "https://rocket.example.com");
    behavior.OnPointerClick(kPrivacy);
    behavior.OnPointerClick(kTerms);
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"https://rocket.example.com/terms", "https://rocket.example.com/privacy"}));
}

TEST(LegalLinks, PressedLinkTurnsBlueUntilReleaseOrExit) {
    FakeLinkText text;
    RecordingOpener opener;
    TermsTextBehavior behavior(text, opener, "https://rocket.example.com");

    // A press beside the links must not colour anything.
    behavior.OnPointerDown(kNoLink);
    EXPECT_TRUE(SameColor(text.linkColors[0], text.textColor));

    behavior.OnPointerDown(kPrivacy);
    EXPECT_TRUE(SameColor(text.linkColors[0], TermsTextBehavior::kPressedLinkColor));
    // Release takes no point, so the behaviour has to remember which link it coloured.
    behavior.OnPointerUp();
    EXPECT_TRUE(SameColor(text.linkColors[0], text.textColor));

    // The second link comes back too, not only the first.
    behavior.OnPointerDown(kTerms);
    EXPECT_TRUE(SameColor(text.linkColors[1], TermsTextBehavior::kPressedLinkColor));
    behavior.OnPointerExit();
    EXPECT_TRUE(SameColor(text.linkColors[1], text.textColor));
    // Presses, releases and exits never open a page here; that takes OnPointerClick.
    EXPECT_TRUE(opener.opened.empty());
}

TEST(LegalPages, AcceptsOnlyItsOwnTwoAddresses) {
    LegalPages pages("https://rocket.example.com");
    ASSERT_TRUE(pages.Valid());
    EXPECT_TRUE(pages.IsLegalPage("https://rocket.example.com/privacy"));
    EXPECT_TRUE(pages.IsLegalPage("https://rocket.example.com/terms"));
    // The whole address must match. A prefix comparison would let this one through, since it
    // begins with the terms address.
    EXPECT_FALSE(pages.IsLegalPage("https://rocket.example.com/terms/../admin"));
    EXPECT_FALSE(pages.IsLegalPage("https://rocket.example.com"));

    LegalPages bad("http://rocket.example.com");
    EXPECT_FALSE(bad.Valid());
    EXPECT_NE(bad.Error().find("https://"), std::string::npos);
    // With an invalid base even the address built from that same base is rejected.
    EXPECT_FALSE(bad.IsLegalPage("http://rocket.example.com/privacy"));
}

}  // namespace
}  // namespace rf
