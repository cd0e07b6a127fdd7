#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/extras/AchievementTracker.h"
#include "control/extras/GameExtras.h"
#include "control/extras/StatisticsTracker.h"
#include "control/launch/RocketLaunch.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "platform/HeadlessBackend.h"
#include "platform/PlayedGame.h"
#include "platform/TempDir.h"
#include "production/MinerSystem.h"
#include "screens/NavigationSystem.h"
#include "screens/settings/BrowserLink.h"
#include "screens/settings/Clipboard.h"
#include "screens/settings/CustomToggle.h"
#include "screens/settings/ExportDownload.h"
#include "sound/SoundManager.h"
#include "state/GameState.h"
#include "state/PrefsHelper.h"
#include "state/SaveTransfer.h"

namespace rf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RecordingBrowser final : public IUrlOpener {
public:
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

// The game run after run on one data folder, as a player quits and starts
// it again.
class Runs {
public:
    void Start() {
        audio = std::make_unique<test::RecordingAudio>();
        backend = std::make_unique<HeadlessBackend>(HeadlessBackendOptions{});
        root = std::make_unique<GameRoot>(test::PlayedGame::Options(dir.Path()), *audio);
        loop = std::make_unique<MainLoop>(*backend, *root);
        loop->Run(80, kFrame);
        ASSERT_NE(root->Main(), nullptr);
    }
    void Stop() {
        loop.reset();
        root.reset();
        backend.reset();
    }
    SettingsScreen& Settings() { return ManagerAndSettingsViews::Find(root->Main()->Views())->Settings(); }
    Scene& GetScene() { return root->Main()->GetScene(); }
    Vec2 Centre(const Node& node) { return GetScene().NodeToScreen(node).Apply({0, 0}); }
    StatisticsScreen& Statistics() { return ManagerAndSettingsViews::Find(root->Main()->Views())->Statistics(); }
    void Step(const GameInput& in) { root->Frame(kFrame, in, 450, 975); }
    void Tap(Vec2 at) {
        for (PointerInput::Phase phase : {PointerInput::Phase::Down, PointerInput::Phase::Up}) {
            GameInput in;
            in.pointers.push_back({phase, 0, at.x, at.y});
            Step(in);
        }
    }
    void Open() {
        root->Navigation().Show(Settings().Screen());
        loop->Run(45, kFrame);
    }
    void Idle(int frames) { loop->Run(static_cast<uint64_t>(frames), kFrame); }

    test::TempDir dir;
    std::unique_ptr<test::RecordingAudio> audio;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<GameRoot> root;
    std::unique_ptr<MainLoop> loop;
};

// Tapping the two switches stops the music and the effects at once, stores
// both as off, and the next start stays silent with both switches off.
TEST(SettingsScreen, SwitchesTurnMusicAndSoundOffAcrossARestart) {
    Runs runs;
    runs.Start();
    ASSERT_TRUE(runs.audio->music);
    runs.Open();
    ASSERT_TRUE(runs.Settings().MusicToggle().IsOn);
    ASSERT_TRUE(runs.Settings().SoundToggle().IsOn);

    runs.Tap(runs.Centre(runs.Settings().MusicToggle().GetNode()));
    runs.Tap(runs.Centre(runs.Settings().SoundToggle().GetNode()));
    EXPECT_FALSE(runs.Settings().MusicToggle().IsOn);
    EXPECT_FALSE(runs.Settings().SoundToggle().IsOn);
    EXPECT_FALSE(runs.audio->music);
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_EQ(PrefsHelper::Store()->GetInt("music_enabled_key", -1), 0);
    EXPECT_EQ(PrefsHelper::Store()->GetInt("sound_enabled_key", -1), 0);
    const std::size_t played = runs.audio->played.size();
    SoundManager::instance()->PlaySound(Audio::coin);
    EXPECT_EQ(runs.audio->played.size(), played);
    runs.Stop();

    runs.Start();
    EXPECT_FALSE(runs.audio->music);
    EXPECT_FALSE(SoundManager::IsMusicEnabled());
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_FALSE(runs.Settings().MusicToggle().IsOn);
    EXPECT_FALSE(runs.Settings().SoundToggle().IsOn);
    SoundManager::instance()->PlaySound(Audio::coin);
    EXPECT_TRUE(runs.audio->played.empty());

    // And back on: the music comes back without a restart.
    runs.Open();
    runs.Tap(runs.Centre(runs.Settings().MusicToggle().GetNode()));
    EXPECT_TRUE(runs.audio->music);
    EXPECT_EQ(PrefsHelper::Store()->GetInt("music_enabled_key", -1), 1);
    runs.Stop();
}

// The legal line's links open the two pages in the browser; a tap beside
// them opens nothing.
TEST(SettingsScreen, LegalLinksOpenTheirPages) {
    RecordingBrowser browser;
    BrowserLink::Install(&browser);
    Runs runs;
    runs.Start();
    runs.Open();
    Text& legal = runs.Settings().LegalText();
    const Vec2 centre = runs.Centre(legal.GetNode());
    // Find each link's first pixel along the line as last drawn.
    std::vector<float> linkAt(2, -1.0f);
    for (float x = 0; x < 450; x += 1.0f) {
        const int link = legal.FindLinkAt({x, centre.y});
        if (link >= 0 && linkAt[static_cast<std::size_t>(link)] < 0) linkAt[static_cast<std::size_t>(link)] = x + 3;
    }
    ASSERT_GE(linkAt[0], 0.0f);
    ASSERT_GE(linkAt[1], 0.0f);
    runs.Tap({centre.x, centre.y - 100});
    EXPECT_TRUE(browser.opened.empty());
    runs.Tap({linkAt[0], centre.y});
    runs.Tap({linkAt[1], centre.y});
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_TRUE(browser.opened[0].ends_with("/privacy")) << browser.opened[0];
    EXPECT_TRUE(browser.opened[1].ends_with("/terms")) << browser.opened[1];
    runs.Stop();
    BrowserLink::Install(nullptr);
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The comfort choices are this device's and outlive a restart; the
// statistics and the import are reached from the same screen, and an import
// asks before it replaces the game.
TEST(SettingsScreen, ComfortChoicesStatisticsAndImport) {
    Runs runs;
    runs.Start();
    runs.Open();
    SettingsScreen& settings = runs.Settings();
    runs.Tap(runs.Centre(settings.NotationButton().GetNode()));
    EXPECT_EQ(Utils::Notation(), NumberNotation::Scientific);
    EXPECT_EQ(settings.NotationText().DisplayText(), "1.23e15");
    EXPECT_EQ(PrefsHelper::Store()->GetString("number_notation_key"), "scientific");
    runs.Tap(runs.Centre(settings.ScaleButton().GetNode()));
    EXPECT_EQ(PrefsHelper::Store()->GetInt("ui_scale_key", -1), 125);
    runs.Tap(runs.Centre(settings.ReduceMotionToggle().GetNode()));
    EXPECT_EQ(PrefsHelper::Store()->GetInt("reduce_motion_key", -1), 1);

    runs.Tap(runs.Centre(settings.StatisticsButton().GetNode()));
    runs.Idle(30);
    StatisticsScreen& statistics = runs.Statistics();
    EXPECT_TRUE(statistics.Shell().Root().ActiveInHierarchy());
    EXPECT_NE(statistics.Names().DisplayText().find("Cash earned"), std::string::npos);
    runs.root->Navigation().Show(settings.Screen());
    runs.Idle(30);

    // A damaged text is refused; a save is shown first and taken on the second tap.
    ASSERT_TRUE(runs.root->Simulation().SaveAndWait());
    const std::string save = FileText(runs.root->Simulation().SavePath());
    Clipboard::Set("not a save");
    runs.Tap(runs.Centre(settings.ImportButton().GetNode()));
    EXPECT_NE(settings.StatusText().DisplayText().find("not a Rocket Factory save"), std::string::npos)
        << settings.StatusText().DisplayText();
    Clipboard::Set(save);
    runs.Tap(runs.Centre(settings.ImportButton().GetNode()));
    EXPECT_NE(settings.StatusText().DisplayText().find("Tap Import again"), std::string::npos)
        << settings.StatusText().DisplayText();
    runs.Tap(runs.Centre(settings.ImportButton().GetNode()));
    EXPECT_NE(settings.StatusText().DisplayText().find("Imported"), std::string::npos);
    runs.Stop();

    Utils::SetNotation(NumberNotation::Letters);
    runs.Start();
    EXPECT_EQ(Utils::Notation(), NumberNotation::Scientific) << "restored from this device's choice";
    runs.Stop();
    Utils::SetNotation(NumberNotation::Letters);
    Motion::SetReduced(false);
    Clipboard::Set("");
}

float ScreenWidthOf(Scene& scene, const Node& node) {
    const Affine2 m = scene.NodeToScreen(node);
    const Vec2 min = node.RectMin();
    return std::abs(m.Apply({min.x + node.Size().x, min.y}).x - m.Apply(min).x);
}

// The screen scale and reduced motion take effect as they are chosen and
// again at the next start: the canvas (the popups, the quest panel) is drawn
// larger and stays on the screen while the world keeps its size.
TEST(SettingsScreen, ScreenScaleAndReducedMotionApplyAtOnceAndAtTheNextStart) {
    Runs runs;
    runs.Start();
    Scene& scene = runs.GetScene();
    const float worldSize = scene.Camera().OrthographicSize();
    const Node* quest = scene.Find("Canvas/QuestPanel");
    ASSERT_NE(quest, nullptr);
    const float questWidth = ScreenWidthOf(scene, *quest);
    runs.Open();
    SettingsScreen& settings = runs.Settings();
    const Node& panel = settings.Shell().Panel();
    const float panelWidth = ScreenWidthOf(scene, panel);
    EXPECT_FLOAT_EQ(scene.CanvasScale(), 1.0f);
    EXPECT_FALSE(Motion::Reduced());

    runs.Tap(runs.Centre(settings.ScaleButton().GetNode()));
    EXPECT_FLOAT_EQ(scene.CanvasScale(), 1.25f);
    EXPECT_NEAR(ScreenWidthOf(scene, *quest), questWidth * 1.25f, 0.5f);
    EXPECT_GT(ScreenWidthOf(scene, panel), panelWidth * 1.05f) << "the popup grows";
    EXPECT_LE(ScreenWidthOf(scene, panel), 450.0f) << "and stays on the screen";
    EXPECT_FLOAT_EQ(scene.Camera().OrthographicSize(), worldSize) << "the world keeps its size";
    runs.Tap(runs.Centre(settings.ScaleButton().GetNode()));
    EXPECT_FLOAT_EQ(scene.CanvasScale(), 1.5f);
    runs.Tap(runs.Centre(settings.ReduceMotionToggle().GetNode()));
    EXPECT_TRUE(Motion::Reduced());
    runs.Stop();

    Motion::SetReduced(false);
    runs.Start();
    EXPECT_FLOAT_EQ(runs.GetScene().CanvasScale(), 1.5f) << "restored from this device's choice";
    EXPECT_TRUE(Motion::Reduced());
    runs.Open();
    // 150 % wraps round to 90 %: more room than the reference width.
    runs.Tap(runs.Centre(runs.Settings().ScaleButton().GetNode()));
    EXPECT_FLOAT_EQ(runs.GetScene().CanvasScale(), 0.9f);
    runs.Tap(runs.Centre(runs.Settings().ReduceMotionToggle().GetNode()));
    EXPECT_FALSE(Motion::Reduced());
    runs.Stop();
}

// M turns sound and music off while either plays, and both on again; the
// settings' switches show it, and a line on screen says it for a moment.
// Export goes to the documents folder that user-dirs.dirs names, says the
// full path, and never replaces an earlier export; in the browser (a
// download installed) the same file is handed over as a download of its
// name.
TEST(SettingsScreen, ExportNamesItsFileInTheDocumentsFolderOrDownloadsIt) {
    test::TempDir home;
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(home.Path() / ".config");
    std::filesystem::create_directories(home.Path() / "Papers");
    std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";

    Runs runs;
    runs.Start();
    runs.Open();
    SettingsScreen& settings = runs.Settings();
    const auto exportOnce = [&] {
        runs.Tap(runs.Centre(settings.ExportButton().GetNode()));
        // The file is written on a thread of its own, in real time.
        for (int i = 0; i < 2000 && settings.StatusText().DisplayText().starts_with("Exporting"); ++i) {
            runs.root->Simulation().FlushFiles();
            runs.Idle(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return settings.StatusText().DisplayText();
    };
    const std::string name = SaveTransfer::ExportFileName(Clock::UnixNow());
    const std::string stem = name.substr(0, name.size() - 4);
    const std::filesystem::path first = home.Path() / "Papers" / name;
    const std::filesystem::path second = home.Path() / "Papers" / (stem + "-2.txt");
    EXPECT_EQ(exportOnce(), "Saved to " + first.string() + "\nand copied to the clipboard.");
    const std::string firstText = FileText(first);
    EXPECT_NE(firstText, "");
    EXPECT_EQ(exportOnce(), "Saved to " + second.string() + "\nand copied to the clipboard.");
    EXPECT_EQ(FileText(first), firstText) << "an earlier export is kept";

    std::vector<std::pair<std::string, std::string>> downloads;
    ExportDownload::Install(
        [&](const std::string& file, const std::string& text) { downloads.emplace_back(file, text); });
    const std::string third = stem + "-3.txt";
    EXPECT_EQ(exportOnce(), "Downloaded as " + third + "\nand copied to the clipboard.");
    ExportDownload::Install({});
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].first, third);
    EXPECT_EQ(downloads[0].second, FileText(home.Path() / "Papers" / third));
    EXPECT_EQ(downloads[0].second, Clipboard::Get() + "\n");
    runs.Stop();
    Clipboard::Set("");
    if (oldHome != nullptr)
        ::setenv("HOME", keptHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(SettingsScreen, TheMKeyTogglesSoundAndMusic) {
    Runs runs;
    runs.Start();
    const Toast& toast = ManagerAndSettingsViews::Find(runs.root->Main()->Views())->KeyToast();
    EXPECT_FALSE(toast.GetNode().ActiveInHierarchy());
    GameInput m;
    m.mKeyDown = true;
    runs.Step(m);
    EXPECT_FALSE(runs.Settings().MusicToggle().IsOn);
    EXPECT_FALSE(runs.Settings().SoundToggle().IsOn);
    EXPECT_FALSE(runs.audio->music);
    EXPECT_EQ(PrefsHelper::Store()->GetInt("sound_enabled_key", -1), 0);
    runs.Idle(1);
    EXPECT_TRUE(toast.GetNode().ActiveInHierarchy());
    EXPECT_EQ(toast.ShownText(), "Sound and music off (M)");
    const Text* line = toast.GetNode().GetComponentInChildren<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->DrawnBox().drawn) << "drawn on screen";
    runs.Idle(static_cast<int>((Toast::kShownSeconds + Toast::kFadeSeconds) * 60) + 2);
    EXPECT_FALSE(toast.GetNode().ActiveInHierarchy()) << "gone after a moment";
    runs.Step(m);
    EXPECT_EQ(toast.ShownText(), "Sound and music on (M)");
    EXPECT_TRUE(toast.GetNode().ActiveInHierarchy());
    EXPECT_TRUE(runs.Settings().MusicToggle().IsOn);
    EXPECT_TRUE(runs.Settings().SoundToggle().IsOn);
    EXPECT_TRUE(runs.audio->music);
    EXPECT_EQ(PrefsHelper::Store()->GetInt("music_enabled_key", -1), 1);
    runs.Stop();
}

// The value beside `name` on the statistics screen; "" when it has no row.
std::string StatisticsValue(const StatisticsScreen& screen, const std::string& name) {
    std::istringstream names(screen.Names().DisplayText());
    std::istringstream values(screen.Values().DisplayText());
    std::string n, v;
    while (std::getline(names, n) && std::getline(values, v))
        if (n == name) return v;
    return "";
}

// The statistics show the run and the investors: the first run with none,
// and after a launch (through the game's reload) the next run with what it
// earned, its income factor and the quickest launch; the stages shown are
// the rocket being built.
TEST(SettingsScreen, TheStatisticsShowTheRunAndTheInvestors) {
    Runs runs;
    runs.Start();
    const auto showStatistics = [&runs] {
        runs.Open();
        runs.Tap(runs.Centre(runs.Settings().StatisticsButton().GetNode()));
        runs.Idle(30);
        return &runs.Statistics();
    };
    const StatisticsScreen* statistics = showStatistics();
    EXPECT_EQ(StatisticsValue(*statistics, "Run"), "1");
    EXPECT_EQ(StatisticsValue(*statistics, "Investors"), "0 (income x1)");
    EXPECT_EQ(StatisticsValue(*statistics, "Quickest run"), "") << "no launch yet";
    EXPECT_NE(StatisticsValue(*statistics, "This run"), "");
    runs.root->Navigation().Show(runs.Settings().Screen());
    runs.Idle(30);

    GameSession& game = runs.root->Simulation();
    game.State().buildRocketProgress.SetValue(LargeNumber(1e12));
    game.State().rocketStageCount = -1;
    runs.Idle(90);
    statistics = showStatistics();
    EXPECT_NE(StatisticsValue(*statistics, "Rocket stage 5"), "") << "the finished rocket's stages";
    runs.root->Navigation().Show(runs.Settings().Screen());
    runs.Idle(30);
    const LaunchPreview preview = game.Launches().Preview();
    ASSERT_GT(preview.earned, LargeNumber(1.0));
    ASSERT_TRUE(game.Launch());
    runs.Idle(240);
    ASSERT_NE(runs.root->Main(), nullptr);
    // The reload makes the game's session anew.
    ASSERT_EQ(runs.root->Simulation().Launches().Preview().run, 2) << "the new run is loaded";

    statistics = showStatistics();
    EXPECT_EQ(StatisticsValue(*statistics, "Run"), "2");
    EXPECT_EQ(StatisticsValue(*statistics, "Investors"),
              Utils::LNToString(preview.earned, -1) + " (income x" + Utils::LNToString(preview.factorAfter, 2) + ")");
    // The launched run is the quickest; the new one's own time is there
    // beside the time played over both.
    const LaunchRecord& record = runs.root->Simulation().Launches().Record();
    ASSERT_EQ(record.runSeconds.size(), 1u);
    EXPECT_EQ(StatisticsValue(*statistics, "Quickest run"),
              Utils::GenerateLongTimeTextDays(static_cast<int>(record.runSeconds[0])));
    EXPECT_NE(StatisticsValue(*statistics, "This run"), "");
    // The new rocket's stages, none yet; the launched one's stay in the record.
    EXPECT_EQ(StatisticsValue(*statistics, "Rocket stages"), "none yet");
    EXPECT_EQ(StatisticsValue(*statistics, "Rocket stage 1"), "");
    EXPECT_GE(runs.root->Simulation().Extras().Statistics().Current().rocketStages.size(), 5u);
    runs.Stop();
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

long TimesPlayed(Runs& runs, Audio effect) {
    for (const AudioData& d : runs.root->Sound()->audioDataList())
        if (d.CurrentAudio == effect && d.AudioPointer)
            return std::count(runs.audio->played.begin(), runs.audio->played.end(), *d.AudioPointer);
    return -1;
}

// An achievement earned in play: a toast names it with its reward and its
// sound plays once; the statistics count it, and their button opens the list
// where it is marked earned and the others show their progress.
TEST(SettingsScreen, AnEarnedAchievementIsToldCountedAndListed) {
    Runs runs;
    runs.Start();
    GameSession& game = runs.root->Simulation();
    const AchievementTracker& tracker = game.Achievements();
    // The cash for two lines, and line 0 (what these earn comes first).
    game.State().IncrementMoney(LargeNumber(1.0, 3));
    MinerGenerator& first = *game.Lines().FindGenerator(0);
    if (!first.IsOwned().Value()) {
        ASSERT_EQ(game.Shop().UnlockLine(first), PurchaseResult::Bought);
    }
    runs.Idle(200);
    const int before = tracker.Rules().EarnedCount();
    const long sounded = TimesPlayed(runs, Audio::achievement_earned);
    // A second line: the lines-owned achievement with the lowest target.
    ASSERT_EQ(game.Shop().UnlockLine(*game.Lines().FindGenerator(1)), PurchaseResult::Bought);
    runs.Idle(2);
    ASSERT_EQ(tracker.Rules().EarnedCount(), before + 1);
    const std::string& id = tracker.Rules().Record().earned.back().id;
    const auto& table = tracker.Rules().Table();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& a) { return a.id == id; });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->kind, AchievementKind::lines_owned);
    const Toast& toast = ManagerAndSettingsViews::Find(runs.root->Main()->Views())->AchievementToast();
    ASSERT_TRUE(toast.IsShown());
    EXPECT_EQ(toast.ShownText(), row->title + "\nAchievement: +1% income");
    EXPECT_EQ(TimesPlayed(runs, Audio::achievement_earned), sounded + 1);

    runs.Open();
    runs.Tap(runs.Centre(runs.Settings().StatisticsButton().GetNode()));
    runs.Idle(30);
    EXPECT_EQ(StatisticsValue(runs.Statistics(), "Achievements"),
              std::to_string(before + 1) + " of " + std::to_string(table.size()));
    runs.Tap(runs.Centre(runs.Statistics().AchievementsButton().GetNode()));
    runs.Idle(30);
    AchievementsScreen& list = ManagerAndSettingsViews::Find(runs.root->Main()->Views())->AchievementsList();
    ASSERT_TRUE(list.Shell().Root().ActiveSelf());
    EXPECT_NE(list.Summary().DisplayText().find(std::to_string(before + 1) + " of "), std::string::npos);
    // Its page lists it earned; a row not earned shows count / target.
    const std::size_t index = static_cast<std::size_t>(row - table.begin());
    const std::size_t page = index / AchievementsScreen::kRowsPerPage;
    ASSERT_LT(page, AchievementsScreen::PageCount(tracker.Rules()));
    for (std::size_t i = 0; i < page; ++i) {
        runs.Tap(runs.Centre(list.PageButton().GetNode()));
        runs.Idle(2);
    }
    ASSERT_EQ(list.Page(), page);
    // Each row: the title, and under it the reward and progress.
    bool listed = false;
    bool progress = false;
    std::string shown;
    for (std::size_t i = 0; i < AchievementsScreen::kRowsPerPage; ++i) {
        const std::string& v = list.Detail(i).DisplayText();
        if (list.Title(i).DisplayText() == row->title) listed = v.ends_with("earned");
        if (v.find(" / ") != std::string::npos) progress = true;
        shown += list.Title(i).DisplayText() + " | " + v + "\n";
    }
    EXPECT_TRUE(listed) << shown;
    EXPECT_TRUE(progress) << shown;
    runs.Stop();
}

}  // namespace
}  // namespace rf
