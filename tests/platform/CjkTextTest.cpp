#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/TestLogCapture.h"
#include "engine/i18n/Languages.h"
#include "engine/i18n/Translate.h"
#include "platform/FontLocator.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlRenderer.h"
#include "platform/TempDir.h"

namespace rf {
namespace {

std::vector<std::string> FontFilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".otf") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the build's font cut on `po` into `out`; false when it failed.
bool CutFonts(const std::filesystem::path& po, const std::filesystem::path& out) {
    const std::string command = "/usr/bin/python3 " RF_SOURCE_DIR "/scripts/font_subset.py --po-dir '" + po.string() +
                                "' --out-dir '" + out.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Two small catalogues cut the way the build cuts the real ones: 直 is in
// both, drawn differently in Japan and in China.
class CjkText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<test::TempDir>();
        WriteFile(dir->Path() / "po/ja.po",
                  "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                  "msgid \"Welcome to the factory\"\nmsgstr \"ロケット工場へ\"\n\"ようこそ、直行！\"\n\n"
                  "msgid \"%d rocket\"\nmsgid_plural \"%d rockets\"\nmsgstr[0] \"ロケット%d機\"\n");
        WriteFile(dir->Path() / "po/zh_CN.po", "msgid \"Straight\"\nmsgstr \"直达火箭\"\n");
        WriteFile(dir->Path() / "po/de.po", "msgid \"Upgrade\"\nmsgstr \"Verbessern\"\n");
        cut = CutFonts(dir->Path() / "po", Fonts());
    }
    static void TearDownTestSuite() { dir.reset(); }
    static std::filesystem::path Fonts() { return dir->Path() / "fonts"; }

    void SetUp() override {
        ASSERT_TRUE(cut) << "scripts/font_subset.py failed (fonts-noto-cjk and fonttools are needed)";
        ASSERT_FALSE(FontLocator::FindFont().empty()) << "the DejaVu fonts (fonts-dejavu-core) are needed";
        text.SetFallbackFonts(FontLocator::FindCjkFonts(Fonts(), {}));
    }

    static std::unique_ptr<test::TempDir> dir;
    static bool cut;
    HeadlessBackend backend{[] {
        HeadlessBackendOptions o;
        o.width = 420;
        o.height = 120;
        return o;
    }()};
    SdlRenderer& renderer = static_cast<SdlRenderer&>(backend.Renderer());
    SdlTextCache& text = renderer.TextCache();
};

std::unique_ptr<test::TempDir> CjkText::dir;
bool CjkText::cut = false;

TEST_F(CjkText, TheCutFollowsTheCatalogues) {
    // Japanese and Chinese have catalogues, Korean none; German needs DejaVu only.
    EXPECT_EQ(FontFilesIn(Fonts()), (std::vector<std::string>{"NotoSansCJK-JP-Bold.otf", "NotoSansCJK-SC-Bold.otf"}));
    // Without catalogues, or with one not translated yet, the text is
    // Latin only: the faces go.
    WriteFile(dir->Path() / "untranslated/ja.po", "msgid \"Upgrade\"\nmsgstr \"\"\n");
    for (const char* po : {"missing", "untranslated"}) {
        const std::filesystem::path latin = dir->Path() / (std::string("latin-") + po);
        std::filesystem::copy(Fonts(), latin);
        ASSERT_TRUE(CutFonts(dir->Path() / po, latin)) << po;
        EXPECT_TRUE(FontFilesIn(latin).empty()) << po;
    }
}

TEST_F(CjkText, EveryCatalogueCharacterHasAGlyphAndNothingElseDoes) {
    struct Case {
        const char* text;
        char32_t missing;
    };
    const Case cases[] = {
        {"ロケット工場へようこそ、直行！", 0},
        {"ロケット3機 1.2M", 0},
        {"直达火箭", 0},
        {"Verbessern Нанять", 0},
        // A private-use character is in no font, and a character no
        // catalogue uses is not in the cut.
        {"ロケット\xEE\x80\x80", 0xE000},
        {"工場の猫", U'の'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(renderer.MissingGlyph(c.text, 28.0f)), c.missing) << c.text;
    // Without the faces DejaVu alone has no kana.
    text.SetFallbackFonts({});
    EXPECT_EQ(static_cast<uint32_t>(renderer.MissingGlyph("ロケット", 28.0f)), static_cast<uint32_t>(U'ロ'));
}

TEST_F(CjkText, AJapaneseLineIsDrawnInTheMainFontsSize) {
    renderer.Clear({20, 30, 60, 255});
    const char* line = "ロケット工場へ 1.2M";
    renderer.DrawText(line, {10, 10}, 36.0f, {255, 255, 255, 255}, TextAlign::Left);
    renderer.DrawText("Rocket factory", {10, 60}, 36.0f, {255, 255, 255, 255}, TextAlign::Left);
    if (const char* shot = std::getenv("RF_TEXT_SHOT")) backend.WritePng(shot);
    // Latin and Japanese lines are as tall, so a translated layout keeps its rows.
    EXPECT_EQ(renderer.MeasureText(line, 36.0f).y, renderer.MeasureText("Rocket factory", 36.0f).y);
    const SdlTextCache::Entry* japanese = text.Get(line, 36);
    ASSERT_NE(japanese, nullptr);
    // Ink in every character's place: each kana and kanji was drawn, none
    // left out.
    const int em = 36;
    int inked = 0;
    for (int column = 0; column < 7; ++column) {
        int ink = 0;
        for (int y = 0; y < japanese->height; ++y)
            for (int x = column * em; x < (column + 1) * em && x < japanese->width; ++x)
                ink += japanese->coverage[static_cast<std::size_t>(y * japanese->width + x)] > 128;
        inked += ink > 20;
    }
    EXPECT_EQ(inked, 7);
    // Their glyphs, not the box a missing one gets.
    const SdlTextCache::Entry* kanji = text.Get("工", 36);
    const SdlTextCache::Entry* box = text.Get("\xEE\x80\x80", 36);
    ASSERT_NE(kanji, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(kanji->coverage, box->coverage);
}

TEST_F(CjkText, TheLanguageChoosesItsRegionsForms) {
    text.SetLanguage("ja_JP.UTF-8");
    const std::vector<uint8_t> japanese = text.Get("直", 48)->coverage;
    text.SetLanguage("zh_CN");
    const std::vector<uint8_t> chinese = text.Get("直", 48)->coverage;
    EXPECT_NE(japanese, chinese);
    text.SetLanguage("ja");
    EXPECT_EQ(text.Get("直", 48)->coverage, japanese);
    // The renderer follows the game's language from the next frame.
    I18n::UseLanguage("zh_CN");
    renderer.BeginFrame();
    const std::vector<uint8_t> followed = text.Get("直", 48)->coverage;
    I18n::UseLanguage(Languages::kEnglish);
    EXPECT_EQ(followed, chinese);
}

TEST_F(CjkText, AMissingCharacterIsLoggedOnce) {
    testing::TestLogCapture log;
    for (int i = 0; i < 3; ++i) {
        text.Get("ロケット\xEE\x80\x80", 30 + i);
        text.Measure("\xEE\x80\x80!", 30 + i);
    }
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines.front().text.find("U+E000"), std::string::npos) << log.lines.front().text;
}

// The game's own catalogues and language names, with the fonts the build
// cut for them.
TEST(CjkCatalogues, EveryLanguagesOwnNameHasItsGlyphs) {
    HeadlessBackend backend(HeadlessBackendOptions{});
    for (const Languages::Language& language : Languages::All())
        EXPECT_EQ(static_cast<uint32_t>(backend.Renderer().MissingGlyph(language.ownName, 28.0f)), 0u)
            << language.ownName;
}

TEST(CjkCatalogues, EveryCharacterTheCataloguesUseHasAGlyph) {
    std::ifstream listing(FontLocator::kBuildDir / "chars-all.txt");
    ASSERT_TRUE(listing) << "the build writes " << (FontLocator::kBuildDir / "chars-all.txt").string();
    const std::string used((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
    if (used.empty()) GTEST_SKIP() << "no catalogues in po/ yet: the text is Latin only";
    HeadlessBackend backend(HeadlessBackendOptions{});
    const char32_t missing = backend.Renderer().MissingGlyph(used, 28.0f);
    EXPECT_EQ(static_cast<uint32_t>(missing), 0u) << "no glyph in the build's fonts for a catalogue's character";
}

}  // namespace
}  // namespace rf
