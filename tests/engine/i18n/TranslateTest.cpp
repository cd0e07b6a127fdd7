/*
 * Checks the translation calls against a small German catalogue held in memory. Tr, TrC and TrN go
 * through the translator registered with I18n, or return the English text when there is none. I18n
 * keeps the current language globally and passes a change on to the translator, and duration texts
 * follow it. The fixture therefore registers its fake before a test and detaches it afterwards.
 */
#include "engine/i18n/Translate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/i18n/ITranslator.h"
#include "numbers/Utils.h"

namespace rf {
namespace {

// A catalogue in memory: context "\004" text -> translation; plural forms
// as German has them.
class FakeTranslator final : public ITranslator {
public:
    std::map<std::string, std::string> texts;
    // Starts as German, so a test can look texts up without calling UseLanguage first.
    std::string language = "de";

    // A miss returns the caller's own pointer, so an untranslated text appears in English. A hit
    // points into the map and lasts as long as its entry.
    const char* Translate(const char* context, const char* text) override {
        if (language != "de") return text;
        const auto it = texts.find(Key(context, text));
        return it == texts.end() ? text : it->second.c_str();
    }
    // The form is chosen first and then looked up by its own text: n = 5 looks up "%d minutes", n
    // = 1 looks up "%d minute".
    const char* TranslatePlural(const char* context, const char* one, const char* many, unsigned long n) override {
        if (language != "de") return n == 1 ? one : many;
        const auto it = texts.find(Key(context, n == 1 ? one : many));
        return it == texts.end() ? (n == 1 ? one : many) : it->second.c_str();
    }
    // A refused code leaves the language as it was; going back to English is up to the caller.
    bool UseLanguage(std::string_view code) override {
        if (code != "en" && code != "de") return false;
        language = code;
        return true;
    }

private:
    // A null context gives the bare text as key, so the same word with and without a context makes
    // two separate entries.
    static std::string Key(const char* context, const char* text) {
        return context ? std::string(context) + '\004' + text : std::string(text);
    }
};

class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singular "%d minute" has no entry, so a count of 1 shows the English fallback.
        fake.texts = {{"Settings", "Einstellungen"},
                      {std::string("plate") + '\004' + "LEVEL", "STUFE"},
                      {"%d minutes", "%d Minuten"},
                      {std::string("duration") + '\004' + "%dh", "%d Std."},
                      {std::string("duration") + '\004' + "%dm", "%d Min."}};
        I18n::SetTranslator(&fake);
    }
    // The language and the translator pointer outlive the test, while the fake dies with the
    // fixture. It must be detached here, or later tests would call a destroyed object.
    void TearDown() override {
        I18n::UseLanguage("en");
        I18n::SetTranslator(nullptr);
        I18n::UseLanguage("en");
    }
    FakeTranslator fake;
};

TEST_F(TranslateTest, WithoutTranslatorEveryTextIsEnglish) {
    I18n::SetTranslator(nullptr);
    EXPECT_STREQ(Tr("Settings"), "Settings");
    EXPECT_STREQ(TrC("plate", "LEVEL"), "LEVEL");
    EXPECT_STREQ(TrN("%d minute", "%d minutes", 1), "%d minute");
    // Without a translator -1 takes the singular just as 1 does, while 0 takes the plural.
    EXPECT_STREQ(TrN("%d minute", "%d minutes", -1), "%d minute");
    EXPECT_STREQ(TrN("%d minute", "%d minutes", 0), "%d minutes");
}

TEST_F(TranslateTest, ContextAndPluralReachTheCatalogue) {
    EXPECT_STREQ(Tr("Settings"), "Einstellungen");
    EXPECT_STREQ(Tr(Msg("Settings")), "Einstellungen");
    EXPECT_STREQ(TrC("plate", "LEVEL"), "STUFE");
    // The same word without its context is another text.
    EXPECT_STREQ(Tr("LEVEL"), "LEVEL");
    EXPECT_STREQ(Tr(MsgC("plate", "LEVEL")), "STUFE");
    EXPECT_STREQ(TrN("%d minute", "%d minutes", 5), "%d Minuten");
    EXPECT_STREQ(TrN("%d minute", "%d minutes", 1), "%d minute");
}

TEST_F(TranslateTest, ALanguageChangeCountsAndSetsTheDurationUnits) {
    // The watch starts from the language in force when it is made. Changed reports a switch once
    // and then stays false until the next one.
    I18n::LanguageWatch watch;
    EXPECT_FALSE(watch.Changed());
    EXPECT_TRUE(I18n::UseLanguage("de"));
    EXPECT_EQ(I18n::Language(), "de");
    EXPECT_EQ(fake.language, "de");
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
    // 5400 seconds are 1 hour and 1800 seconds, which is 30 minutes; 125 seconds are 2 minutes and
    // 5 seconds.
    EXPECT_EQ(Utils::GenerateShotTimeTextHours(5400), "1 Std. 30 Min.");
    // Units the catalogue lacks stay English.
    EXPECT_EQ(Utils::GenerateShotTimeTextHours(125), "2 Min. 5s");
    I18n::UseLanguage("en");
    EXPECT_EQ(Utils::GenerateShotTimeTextHours(5400), "1h 30m");
}

TEST_F(TranslateTest, AnUnknownOrMissingLanguageFallsBackToEnglish) {
    // German has to be active first, or the fallback to English below would prove nothing.
    ASSERT_TRUE(I18n::UseLanguage("de"));
    EXPECT_FALSE(I18n::UseLanguage("xx"));
    EXPECT_EQ(I18n::Language(), "en");
    // The fake does not reset itself on a refused code, so this shows that I18n switched it to
    // English as well.
    EXPECT_EQ(fake.language, "en");
    // Shipped, but this translator has no catalogue for it.
    EXPECT_FALSE(I18n::UseLanguage("ja"));
    EXPECT_EQ(I18n::Language(), "en");
}

TEST_F(TranslateTest, SystemLanguageKeepsOnlyShippedOnes) {
    I18n::SetSystemLanguage("ko");
    EXPECT_EQ(I18n::SystemLanguage(), "ko");
    // An unshipped code resets the system language to English and does not keep the "ko" set
    // before.
    I18n::SetSystemLanguage("sv");
    EXPECT_EQ(I18n::SystemLanguage(), "en");
}

}  // namespace
}  // namespace rf
