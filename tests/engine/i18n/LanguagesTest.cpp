/*
 * Pins how a requested locale name becomes the code of a shipped catalogue. Single requests go
 * straight to Languages::Match. Whole environments are placed in a global map, which
 * Languages::SystemRequests reads through a lookup function to build an ordered list, and
 * Languages::FirstMatch then picks from that list. The last test ties the language table to Match:
 * a shipped code must find itself.
 */
#include "engine/i18n/Languages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/TestNames.h"

namespace rf {
namespace {

struct MatchCase {
    const char* request;
    const char* code;  // "" when none is shipped
};

class LanguageMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LanguageMatch, FindsTheShippedCatalogue) {
    EXPECT_EQ(Languages::Match(GetParam().request), GetParam().code);
}

// Case and the choice of "-" or "_" make no difference, and an encoding or modifier is ignored:
// "de_AT@euro" still gives "de". A region without its own catalogue takes the one its language
// has, so "pt-PT" gives "pt_BR". An empty request is named "Empty" because a gtest name may not be
// blank.
INSTANTIATE_TEST_SUITE_P(
    Requests, LanguageMatch,
    ::testing::Values(MatchCase{"de_DE.UTF-8", "de"}, MatchCase{"de_AT@euro", "de"}, MatchCase{"fr-CA", "fr"},
                      MatchCase{"es_MX.utf8", "es"}, MatchCase{"pt_BR.UTF-8", "pt_BR"}, MatchCase{"pt-PT", "pt_BR"},
                      MatchCase{"pt", "pt_BR"}, MatchCase{"ru_RU.KOI8-R", "ru"}, MatchCase{"ja-JP", "ja"},
                      MatchCase{"ja", "ja"}, MatchCase{"ko_KR.UTF-8", "ko"}, MatchCase{"zh_CN.GB2312", "zh_CN"},
                      MatchCase{"zh-Hans-CN", "zh_CN"}, MatchCase{"zh-SG", "zh_CN"}, MatchCase{"zh", "zh_CN"},
                      MatchCase{"EN-us", "en"},
                      // Traditional Chinese has no catalogue: the next request or English.
                      MatchCase{"zh_TW.UTF-8", ""}, MatchCase{"zh-Hant-HK", ""}, MatchCase{"sv_SE", ""},
                      MatchCase{"C", ""}, MatchCase{"C.UTF-8", ""}, MatchCase{"POSIX", ""}, MatchCase{"", ""}),
    [](const auto& p) { return testing::SpelledName(*p.param.request ? p.param.request : "Empty"); });

// Global because FakeEnv is handed over as a plain function and has no object to carry the
// variables.
std::map<std::string, std::string> gEnv;
// An unset variable gives nullptr and one set to nothing gives "", as getenv does. The pointer is
// good only until gEnv changes.
const char* FakeEnv(const char* name) {
    const auto it = gEnv.find(name);
    return it == gEnv.end() ? nullptr : it->second.c_str();
}

struct SystemCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> requests;
    const char* language;
};

class SystemLanguage : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemLanguage, FollowsTheLocaleVariablesInGettextsOrder) {
    // Replaces the whole map, so no variable of an earlier case remains.
    gEnv = GetParam().env;
    const std::vector<std::string> requests = Languages::SystemRequests(FakeEnv);
    EXPECT_EQ(requests, GetParam().requests);
    // With the requests sv, zh_TW, fr, de_DE.UTF-8 the first two have no catalogue, so "fr" wins
    // although German is shipped too. A list without a match, or an empty one, gives "en".
    EXPECT_EQ(Languages::FirstMatch(requests), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SystemLanguage,
    ::testing::Values(
        SystemCase{"Lang", {{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}, "de"},
        SystemCase{"LcAllBeforeLang", {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"ja_JP.UTF-8"}, "ja"},
        SystemCase{"LcMessagesBeforeLang", {{"LC_MESSAGES", "ko_KR"}, {"LANG", "de_DE"}}, {"ko_KR"}, "ko"},
        SystemCase{"LanguageListFirst",
                   {{"LANGUAGE", "sv:zh_TW:fr"}, {"LANG", "de_DE.UTF-8"}},
                   {"sv", "zh_TW", "fr", "de_DE.UTF-8"},
                   "fr"},
        // gettext reads LANGUAGE only under a locale other than C.
        SystemCase{"LanguageUnderC", {{"LANGUAGE", "fr"}, {"LANG", "C"}}, {"C"}, "en"},
        SystemCase{"LanguageWithoutLocale", {{"LANGUAGE", "fr"}}, {}, "en"},
        SystemCase{"EmptyLcAllSkipped", {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, {"ru_RU.UTF-8"}, "ru"},
        SystemCase{"NothingSet", {}, {}, "en"},
        SystemCase{"Unshipped", {{"LANG", "sv_SE.UTF-8"}}, {"sv_SE.UTF-8"}, "en"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LanguageList, EnglishFirstAndEveryCodeFound) {
    // Stops the test on a wrong size, since the next line reads element 0.
    ASSERT_EQ(Languages::All().size(), 9u);
    EXPECT_EQ(Languages::All()[0].code, Languages::kEnglish);
    for (const Languages::Language& l : Languages::All()) {
        EXPECT_EQ(Languages::Match(l.code), l.code);
        EXPECT_FALSE(l.ownName.empty());
    }
    EXPECT_EQ(Languages::IndexOf("xx"), -1);
}

}  // namespace
}  // namespace rf
