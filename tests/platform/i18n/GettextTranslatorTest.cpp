/*
 * Checks the gettext lookups against small compiled catalogues: plain texts, texts with a context,
 * plural forms, and changes of language while running. A lookup that finds nothing returns the
 * English text it was given, and most cases here rest on that fallback. The last test goes through
 * the game's own Tr calls, which reach the same translator once it is installed in I18n.
 */
#include "platform/i18n/GettextTranslator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/i18n/Translate.h"

namespace rf {
namespace {

// The small catalogues of tests/platform/i18n/catalogues, compiled by the
// build. The machine has no generated locales (C, C.UTF-8, POSIX only), as
// on CI: the lookups must work without them.
class GettextTranslatorTest : public ::testing::Test {
protected:
    // The translator itself is made anew for each test, so this matters only for what a switch
    // leaves in the process.
    void TearDown() override { translator.UseLanguage("en"); }
    GettextTranslator translator{RF_TEST_LOCALE_DIR};
};

TEST_F(GettextTranslatorTest, LooksUpTextsContextsAndPluralForms) {
    ASSERT_TRUE(translator.UseLanguage("de"));
    EXPECT_STREQ(translator.Translate(nullptr, "Settings"), "Einstellungen");
    EXPECT_STREQ(translator.Translate("plate", "LEVEL"), "STUFE");
    // The word without its context, and a text the catalogue lacks, stay English.
    EXPECT_STREQ(translator.Translate(nullptr, "LEVEL"), "LEVEL");
    EXPECT_STREQ(translator.Translate("plate", "Sound"), "Sound");
    EXPECT_STREQ(translator.TranslatePlural(nullptr, "%d minute", "%d minutes", 1), "%d Minute");
    EXPECT_STREQ(translator.TranslatePlural(nullptr, "%d minute", "%d minutes", 7), "%d Minuten");
    // The hours are missing from the catalogue, so the English pair is used with the English rule:
    // 7 is not 1, hence the plural.
    EXPECT_STREQ(translator.TranslatePlural(nullptr, "%d hour", "%d hours", 7), "%d hours");
}

TEST_F(GettextTranslatorTest, SwitchesCataloguesAtRunTime) {
    ASSERT_TRUE(translator.UseLanguage("de"));
    EXPECT_STREQ(translator.Translate(nullptr, "Settings"), "Einstellungen");
    ASSERT_TRUE(translator.UseLanguage("ru"));
    EXPECT_STREQ(translator.Translate(nullptr, "Settings"), "Настройки");
    // Russian's three forms: 1, 2-4, 5-20, 21...
    struct Count {
        unsigned long n;
        const char* form;
    };
    // The last digit alone does not decide: 21 takes the form of 1 and 22 that of 3, but 11 goes
    // with 5.
    for (const Count c : {Count{1, "%d минута"}, Count{3, "%d минуты"}, Count{5, "%d минут"}, Count{11, "%d минут"},
                          Count{21, "%d минута"}, Count{22, "%d минуты"}})
        EXPECT_STREQ(translator.TranslatePlural(nullptr, "%d minute", "%d minutes", c.n), c.form) << c.n;
    ASSERT_TRUE(translator.UseLanguage("en"));
    EXPECT_STREQ(translator.Translate(nullptr, "Settings"), "Settings");
    EXPECT_STREQ(translator.TranslatePlural(nullptr, "%d minute", "%d minutes", 1), "%d minute");
}

TEST_F(GettextTranslatorTest, ALanguageWithoutCatalogueKeepsTheOneInUse) {
    ASSERT_TRUE(translator.UseLanguage("de"));
    EXPECT_FALSE(translator.UseLanguage("ja"));
    EXPECT_STREQ(translator.Translate(nullptr, "Settings"), "Einstellungen");
    // A translator that never found a catalogue still answers, in English, even while another one
    // in the same process is using German.
    GettextTranslator nowhere("/nonexistent/locale");
    EXPECT_FALSE(nowhere.UseLanguage("de"));
    EXPECT_STREQ(nowhere.Translate(nullptr, "Settings"), "Settings");
}

TEST_F(GettextTranslatorTest, TheGameCallsReachIt) {
    I18n::SetTranslator(&translator);
    ASSERT_TRUE(I18n::UseLanguage("de"));
    EXPECT_STREQ(Tr("Settings"), "Einstellungen");
    EXPECT_STREQ(TrC("plate", "LEVEL"), "STUFE");
    EXPECT_STREQ(TrN("%d minute", "%d minutes", 2), "%d Minuten");
    I18n::UseLanguage("en");
    // I18n was given the address of a fixture member, so it has to let go before the fixture is
    // destroyed.
    I18n::SetTranslator(nullptr);
}

}  // namespace
}  // namespace rf
