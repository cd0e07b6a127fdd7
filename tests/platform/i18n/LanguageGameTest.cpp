/*
 * Runs the whole game under chosen locale variables and checks which language it speaks and where
 * that language may show. Start sets the environment, then the language, then the game, and runs
 * it past the loading screen; the tests then switch languages on the language screen and read the
 * texts from the scene, the toast and the recorded notifications. The later tests compare saves,
 * logs and tool output between English and German, with clock readings masked, since none of these
 * may depend on the language.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/GameLanguage.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameSession.h"
#include "engine/Clock.h"
#include "engine/IDesktopNotifier.h"
#include "engine/PreferenceStore.h"
#include "engine/i18n/Languages.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "platform/HeadlessBackend.h"
#include "platform/PlayedGame.h"
#include "platform/TempDir.h"
#include "screens/NavigationSystem.h"
#include "screens/hud/Toast.h"
#include "screens/settings/LanguageScreen.h"
#include "state/PrefsHelper.h"

namespace rf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Copies the texts into strings of its own, so a test can read them long after the notification
// was shown.
class RecordingNotifier final : public IDesktopNotifier {
public:
    bool Show(uint64_t, const DesktopNotification& n) override {
        shown.push_back({std::string(n.title), std::string(n.body)});
        return true;
    }
    void Close(uint64_t) override {}
    std::vector<std::pair<std::string, std::string>> shown;
};

// The locale variables of this process, set for one test and put back.
class Environment {
public:
    // All four variables are cleared before the test's values are set. gettext prefers LANGUAGE,
    // then LC_ALL, then LC_MESSAGES, over LANG, so one left over from the shell would beat the
    // LANG a test gives.
    explicit Environment(std::map<std::string, std::string> values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* v = std::getenv(name)) _saved[name] = v;
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
    }
    // Clearing first means that a variable which was unset before the test ends up unset again,
    // not left with the test's value.
    ~Environment() {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        for (const auto& [name, value] : _saved) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::string> _saved;
};

// The whole game in the test catalogues (tests/platform/i18n/catalogues),
// started as the game starts: the system's language, then the stored choice.
class LanguageGame : public ::testing::Test {
protected:
    // The order counts: the variables must be in place before GameLanguage picks the language, and
    // that before the game builds its texts. 80 frames of 1/60 s are about 1.3 s, enough to get
    // past the loading screen. Without a folder the game uses the fixture's own, so a second Start
    // in the same test finds the files of the first.
    void Start(std::map<std::string, std::string> env, const std::filesystem::path& dataDir = {}) {
        environment.emplace(std::move(env));
        language = std::make_unique<GameLanguage>(RF_TEST_LOCALE_DIR);
        GameRootOptions options = test::PlayedGame::Options(dataDir.empty() ? dir.Path() : dataDir);
        options.desktopNotifier = &notifier;
        backend = std::make_unique<HeadlessBackend>(HeadlessBackendOptions{});
        root = std::make_unique<GameRoot>(options, audio);
        loop = std::make_unique<MainLoop>(*backend, *root);
        loop->Run(80, kFrame);
        ASSERT_NE(root->Main(), nullptr);
    }
    // Takes things down in the reverse order of Start, as the loop refers to the backend and the
    // root. Tests also call this themselves to end a run; the framework's later call then finds
    // only empty pointers.
    void TearDown() override {
        loop.reset();
        root.reset();
        backend.reset();
        language.reset();
        environment.reset();
    }
    ManagerAndSettingsViews& Views() { return *ManagerAndSettingsViews::Find(root->Main()->Views()); }
    const Text& TextAt(const char* path) {
        const Node* node = root->Main()->GetScene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node->GetComponent<Text>();
    }
    std::string BoosterCaption() { return TextAt("Canvas/Hud/Booster/Caption").DisplayText(); }
    void Idle(int frames) { loop->Run(static_cast<uint64_t>(frames), kFrame); }
    // Entry 0 of the language screen follows the device, so the languages start at 1: one at index
    // 2 in Languages is entry 3.
    std::size_t LanguageIndex(std::string_view code) { return static_cast<std::size_t>(Languages::IndexOf(code)) + 1; }

    test::TempDir dir;
    std::optional<Environment> environment;
    std::unique_ptr<GameLanguage> language;
    RecordingNotifier notifier;
    test::RecordingAudio audio;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<GameRoot> root;
    std::unique_ptr<MainLoop> loop;
};

TEST_F(LanguageGame, ASwitchInTheSettingsChangesTheHudThePopupAndTheNotificationsAtOnce) {
    Start({{"LANG", "C.UTF-8"}});
    EXPECT_EQ(BoosterCaption(), "x2 Boost");
    root->Navigation().Show(Views().Settings().Screen());
    Idle(45);
    const Text& title = Views().Settings().Shell().Title();
    EXPECT_EQ(title.DisplayText(), "Settings");
    // M's toast stays on screen while the language changes under it.
    GameInput m;
    m.mKeyDown = true;
    // The key goes straight into the root's frame, as the loop would take its input from the
    // backend.
    root->Frame(kFrame, m, 450, 975);
    EXPECT_EQ(Views().KeyToast().ShownText(), "Sound and music off (M)");

    Views().Settings().LanguageButton().Click();
    Idle(2);
    Views().Languages().Choose(LanguageIndex("de"));
    // One frame is all the open texts get to change, without closing the popup or restarting.
    Idle(1);
    EXPECT_EQ(BoosterCaption(), "x2 Schub");
    EXPECT_EQ(title.DisplayText(), "Einstellungen");
    EXPECT_EQ(Views().Languages().Shell().Title().DisplayText(), "Sprache");
    EXPECT_EQ(Views().KeyToast().ShownText(), "Ton und Musik aus (M)");
    EXPECT_EQ(PrefsHelper::Store()->GetString("language_key"), "de") << "kept in prefs.json";

    // Away for a minute: the desktop's notification speaks German too,
    // around its emoji.
    root->SetBackground(true);
    root->Simulation().Clock()->Advance(61);
    Idle(120);
    ASSERT_FALSE(notifier.shown.empty());
    EXPECT_EQ(notifier.shown[0].first, "\U0001F30E Hallo Chef! \uE10D");
    EXPECT_NE(notifier.shown[0].second.find("Die Minions schlafen."), std::string::npos) << notifier.shown[0].second;
    root->SetBackground(false);

    // And back to following the device (English here).
    Views().Languages().Choose(0);
    Idle(1);
    EXPECT_EQ(BoosterCaption(), "x2 Boost");
    EXPECT_EQ(title.DisplayText(), "Settings");
    // Following the device is stored as a missing key, not as a code, so a later change of the
    // system's language still takes effect.
    EXPECT_FALSE(PrefsHelper::Store()->HasKey("language_key"));
}

TEST_F(LanguageGame, AGermanSystemStartsTheGameInGermanWithoutTouchingTheSettings) {
    Start({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(BoosterCaption(), "x2 Schub");
    EXPECT_EQ(I18n::Language(), "de");
    EXPECT_FALSE(PrefsHelper::Store()->HasKey("language_key"));
    EXPECT_EQ(Views().Languages().Chosen(), 0u) << "the device's language is followed";
}

TEST_F(LanguageGame, TheStoredChoiceWinsOverTheSystemAtTheNextStart) {
    Start({{"LANG", "de_DE.UTF-8"}});
    Views().Languages().Choose(LanguageIndex("ru"));
    Idle(1);
    EXPECT_EQ(BoosterCaption(), "x2 Ускорение");
    // A restart within one test: the data folder stays, so the Russian can only come from the
    // stored choice, as the system still says German.
    TearDown();
    Start({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(BoosterCaption(), "x2 Ускорение");
}

TEST_F(LanguageGame, AStoredLanguageThatIsNotShippedFollowsTheSystem) {
    {
        // The block closes this store before the game opens the same file.
        PreferenceStore prefs(dir.Path() / "prefs.json");
        prefs.SetString("language_key", "tlh");
        ASSERT_TRUE(prefs.Save());
    }
    Start({{"LANG", "de_DE.UTF-8"}});
    // The unusable choice is passed over and the system's German applies, not English.
    EXPECT_EQ(BoosterCaption(), "x2 Schub");
}

// What a file says once the clock's readings are taken out ("time": the
// seconds the two runs started apart).
std::string WithoutTimes(std::string text) {
    // For example "time":125 becomes "time":T. The quotes belong to the match, so "time" does not
    // match inside "lastSaveTime" and each key must be listed. A new clock field in one of the
    // compared files needs its name added here.
    static const std::regex kTimes(R"re("(time|lastSaveTime|file_updated_time|run_started_at|started_at)":\d+)re");
    return std::regex_replace(text, kTimes, "\"$1\":T");
}

// Returns what the command writes to its standard output. Error output is included only if the
// command redirects it, as the simulate call does with 2>&1.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "popen failed";
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// A file that cannot be opened reads as empty text, which is why the caller checks for that before
// comparing.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same game played in English and in German leaves the same save, the
// same analytics events and the same side files: no text of a language
// reaches them.
TEST_F(LanguageGame, TheSaveAndTheAnalyticsNamesAreTheSameInEveryLanguage) {
    test::TempDir english, german;
    // Each language plays in a folder of its own, so the second run does not load the first one's
    // save. TearDown ends the game before its files are read.
    const auto play = [&](const char* lang, const std::filesystem::path& folder) {
        Start({{"LANG", lang}}, folder);
        // A popup opened, the booster caption drawn, a save written.
        root->Navigation().Show(Views().Settings().Screen());
        Idle(300);
        TearDown();
    };
    play("C.UTF-8", english.Path());
    play("de_DE.UTF-8", german.Path());
    const std::string decode = std::string(RF_TOOL_PATH) + " save decode ";
    const std::string englishSave = Output(decode + (english.Path() / "saves").string());
    // Two failed decodes could also be equal, so first make sure that a real save came out.
    ASSERT_NE(englishSave.find("\"playerMoney\""), std::string::npos) << englishSave;
    EXPECT_EQ(WithoutTimes(englishSave), WithoutTimes(Output(decode + (german.Path() / "saves").string())));
    for (const char* file : {"analytics.log", "prefs.json", "statistics.json", "launches.json"}) {
        const std::string a = FileText(english.Path() / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(WithoutTimes(a), WithoutTimes(FileText(german.Path() / file))) << file;
    }
}

// The tool writes the same lines whatever the system's language.
TEST(LanguageTool, TheToolsOutputIsTheSameInEveryLanguage) {
    test::TempDir a, b;
    const std::string simulate = std::string(RF_TOOL_PATH) + " simulate --seconds 90 --strategy greedy --seed 3 2>&1";
    const std::string english = Output("LANG=C.UTF-8 LANGUAGE= " + simulate + " --data-dir " + a.Path().string());
    // Both runs share the seed, the strategy and the length and start from empty folders, so only
    // the language settings and the folder's path differ.
    const std::string german = Output("LANG=de_DE.UTF-8 LANGUAGE=de RF_LOCALE_DIR=" RF_TEST_LOCALE_DIR " " + simulate +
                                      " --data-dir " + b.Path().string());
    // Guards the comparison below, which two runs failing in the same way would pass.
    ASSERT_NE(english.find("bought line 1"), std::string::npos) << english;
    EXPECT_EQ(english, german);
}

}  // namespace
}  // namespace rf
