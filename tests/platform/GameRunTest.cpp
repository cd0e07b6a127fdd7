#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>

#include "TempDir.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/LoadingScreenPresenter.h"
#include "composition/MainScene.h"
#include "control/GameSession.h"
#include "engine/audio/IAudioBackend.h"
#include "platform/HeadlessBackend.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/LocalStorageHelper.h"
#include "state/PorterState.h"
#include "state/SaveManager.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/WorldLayout.h"

namespace rf {
namespace {

constexpr double kStep = 1.0 / 60.0;

// The game as `rocket-factory --headless` runs it, in this process.
struct GameRun {
    explicit GameRun(const std::filesystem::path& dataDir)
        : backend(HeadlessBackendOptions{}), root(Options(dataDir), backend.Audio()), loop(backend, root) {}

    static GameRootOptions Options(const std::filesystem::path& dataDir) {
        GameRootOptions o;
        o.dataDir = dataDir;
        o.gameTimeClock = true;
        o.tutorialFinished = true;
        return o;
    }
    void Run(uint64_t frames) { loop.Run(frames, kStep); }
    // A tap on the next frame where the world shows `world` now.
    void TapWorld(Vec2 world) {
        const Vec2 p = root.Camera()->WorldToScreen(world);
        backend.AddTap({p.x, p.y, backend.Frame()});
        Run(3);
    }
    // A tap on line 0's unlock sign opens its popup; a tap on the popup's
    // button buys the line.
    void BuyFirstLine() {
        TapWorld({0.0f, WorldLayout::LineY(0)});
        Run(30);
        Node* buy = root.Main()->PopupView(MainScene::Popup::UnlockCatwalk).Panel().Find("ActionButton");
        ASSERT_NE(buy, nullptr);
        const Vec2 p = root.Main()->GetScene().NodeToScreen(*buy).Apply({0, 0});
        backend.AddTap({p.x, p.y, backend.Frame()});
        Run(30);
    }
    MinerGenerator& Line(int id) { return *root.Simulation().Lines().GetGenerators().at(static_cast<std::size_t>(id)); }

    HeadlessBackend backend;
    GameRoot root;
    MainLoop loop;
};

int CountNear(const HeadlessBackend& b, RectI box, Color c, int tolerance) {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Color p = b.PixelAt(x, y);
            n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                 std::abs(p.b - c.b) <= tolerance;
        }
    return n;
}

TEST(GameRun, LoadingScreenLastsOneSecondThenTheWorldShows) {
    test::TempDir dir;
    GameRun game(dir.Path());
    game.Run(30);
    EXPECT_EQ(game.root.ActiveScene(), Scenes::LoadingScene);
    ASSERT_NE(game.root.Loading(), nullptr);
    EXPECT_NEAR(game.root.Loading()->Progress(), 0.5f, 0.02f);
    EXPECT_FALSE(game.root.Simulation().IsMainSceneBuilt());
    game.Run(40);
    EXPECT_EQ(game.root.ActiveScene(), Scenes::MainScene);
    EXPECT_TRUE(game.root.Simulation().IsMainSceneBuilt());
    // The economy runs behind the frame: game time passes in the main scene only.
    EXPECT_GT(game.root.Simulation().GameTime(), 0.0);
    EXPECT_LT(game.root.Simulation().GameTime(), 0.2);
}

TEST(GameRun, TheWorldFrameShowsSkyAtTheTopAndTheCash) {
    test::TempDir dir;
    GameRun game(dir.Path());
    game.Run(90);
    ASSERT_EQ(game.root.ActiveScene(), Scenes::MainScene);
    const HeadlessBackend& b = game.backend;
    // Sky under the head-up display, beside the sun and over the hills.
    for (Vec2 at : {Vec2{440, 120}, Vec2{225, 205}, Vec2{20, 210}}) {
        const Color sky = b.PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(sky.b, 200) << at.x << "," << at.y;
        EXPECT_GT(sky.b, sky.r + 40) << at.x << "," << at.y;
    }
    // Underground at the very bottom: brown, not blue.
    const Color bottom = b.PixelAt(20, 970);
    EXPECT_GT(bottom.r, bottom.b);
    // The cash, white in the wallet at the top.
    EXPECT_GT(CountNear(b, {190, 30, 110, 45}, {255, 255, 255, 255}, 30), 30);
}

TEST(GameRun, TapsBuyAndStartTheFirstLineAndClosingSavesIt) {
    test::TempDir dir;
    {
        GameRun game(dir.Path());
        game.Run(80);
        ASSERT_FALSE(game.Line(0).IsOwned().Value());
        const LargeNumber cashBefore = game.root.Simulation().State().Money();
        game.BuyFirstLine();
        ASSERT_TRUE(game.Line(0).IsOwned().Value());
        EXPECT_LT(game.root.Simulation().State().Money(), cashBefore);
        game.TapWorld({0.0f, WorldLayout::LineY(0)});
        EXPECT_TRUE(game.Line(0).IsActivated());
        // The loop's end (the window closing) writes the save at once.
        LocalStorageHelper& storage = game.root.Simulation().Saves().Controller().Storage();
        const int writes = storage.SucceededWriteCount();
        game.Run(1);
        EXPECT_EQ(storage.SucceededWriteCount(), writes + 1);
    }
    GameRun again(dir.Path());
    again.Run(80);
    ASSERT_TRUE(again.root.Simulation().IsMainSceneBuilt());
    EXPECT_TRUE(again.Line(0).IsOwned().Value());
}

TEST(GameRun, GoingToTheBackgroundSavesAtOnce) {
    test::TempDir dir;
    {
        GameRun game(dir.Path());
        game.Run(80);
        game.BuyFirstLine();
        game.TapWorld({0.0f, WorldLayout::LineY(0)});
        ASSERT_TRUE(game.Line(0).IsActivated());
        LocalStorageHelper& storage = game.root.Simulation().Saves().Controller().Storage();
        const int writes = storage.SucceededWriteCount();
        game.root.SetBackground(true);
        // Written before SetBackground returns: the process may be killed
        // in the background.
        EXPECT_EQ(storage.SucceededWriteCount(), writes + 1);
        // Coming back and going again saves again.
        game.root.SetBackground(false);
        game.root.SetBackground(true);
        EXPECT_EQ(storage.SucceededWriteCount(), writes + 2);
    }
    GameRun again(dir.Path());
    again.Run(80);
    EXPECT_TRUE(again.Line(0).IsOwned().Value());
}

TEST(GameRun, TheLiftRidesWhenTapped) {
    test::TempDir dir;
    GameRun game(dir.Path());
    game.Run(80);
    game.BuyFirstLine();
    game.TapWorld({0.0f, WorldLayout::LineY(0)});
    game.TapWorld({WorldLayout::kShaftX, WorldLayout::kShaftTop});
    game.Run(60);
    EXPECT_GT(game.root.Simulation().Delivery().GetMainPorter()->State().progressDistance.Value(), 0.0f);
}

TEST(GameRun, FreshStartKeepsTheOldSaveAside) {
    test::TempDir dir;
    {
        GameRun game(dir.Path());
        game.Run(80);
        game.BuyFirstLine();
        ASSERT_TRUE(game.Line(0).IsOwned().Value());
    }
    {
        HeadlessBackend backend{HeadlessBackendOptions{}};
        GameRootOptions o = GameRun::Options(dir.Path());
        o.freshStart = true;
        GameRoot root(o, backend.Audio());
        MainLoop loop(backend, root);
        loop.Run(80, kStep);
        ASSERT_TRUE(root.Simulation().IsMainSceneBuilt());
        EXPECT_FALSE(root.Simulation().Lines().GetGenerators().at(0)->IsOwned().Value());
    }
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        aside += entry.path().filename().string().starts_with("saves.before-fresh-start-");
    EXPECT_EQ(aside, 1);
}

// An audio device that keeps what it was asked to do.
class RecordingAudio final : public IAudioBackend {
public:
    bool IsAvailable() const override { return true; }
    int LoadClip(std::span<const int16_t> samples) override {
        longestClip = std::max(longestClip, samples.size());
        return clips++;
    }
    void PlayClip(int) override {}
    void PlayMusic(int clip, bool loop) override {
        music = clip;
        looping = loop;
    }
    void StopMusic() override { music = -1; }
    bool IsMusicPlaying() const override { return music >= 0; }

    int clips = 0;
    std::size_t longestClip = 0;
    int music = -1;
    bool looping = false;
};

TEST(GameRun, MusicStartsWithTheGameAndLoops) {
    test::TempDir dir;
    HeadlessBackend backend{HeadlessBackendOptions{}};
    RecordingAudio audio;
    GameRoot root(GameRun::Options(dir.Path()), audio);
    MainLoop loop(backend, root);
    // The sounds are made on a worker while the loading screen shows; the
    // main scene opens with the music playing, however fast the frames ran.
    while (root.ActiveScene() != Scenes::MainScene) loop.Run(1, kStep);
    loop.Run(1, kStep);
    ASSERT_GE(audio.music, 0);
    EXPECT_TRUE(audio.looping);
    // The music is the longest clip of the game (several seconds).
    EXPECT_GT(audio.longestClip, static_cast<std::size_t>(kAudioSampleRate * 5));
    EXPECT_GT(audio.clips, 10);
}

TEST(GameRun, EscapeEndsTheLoop) {
    test::TempDir dir;
    HeadlessBackend backend{HeadlessBackendOptions{}};
    GameRoot root(GameRun::Options(dir.Path()), backend.Audio());
    MainLoop loop(backend, root);
    GameInput input;
    std::vector<PlatformEvent> events(1);
    events[0].type = PlatformEvent::Type::KeyDown;
    events[0].key = PlatformKey::Escape;
    EXPECT_TRUE(loop.Translate(events, input));
    EXPECT_TRUE(input.escapeDown);
    root.Frame(0.016f, input, 450, 975);
    EXPECT_TRUE(root.QuitRequested());
    events[0].type = PlatformEvent::Type::Quit;
    EXPECT_FALSE(loop.Translate(events, input));
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

// Full rate while the player acts, half when nobody touched the game for a
// few seconds, a trickle in the background.
TEST(GameRun, TheFrameBudgetFollowsThePlayer) {
    struct Case {
        double sinceInput;
        bool background;
        double budget;
    };
    const Case cases[] = {
        {0.0, false, MainLoop::kTargetFrameSeconds},
        {MainLoop::kIdleAfterSeconds - 0.1, false, MainLoop::kTargetFrameSeconds},
        {MainLoop::kIdleAfterSeconds, false, MainLoop::kIdleFrameSeconds},
        {600.0, false, MainLoop::kIdleFrameSeconds},
        {0.0, true, MainLoop::kBackgroundFrameSeconds},
        {600.0, true, MainLoop::kBackgroundFrameSeconds},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MainLoop::FrameBudget(c.sinceInput, c.background), c.budget)
            << c.sinceInput << (c.background ? " background" : "");
    EXPECT_LT(MainLoop::kTargetFrameSeconds, MainLoop::kIdleFrameSeconds);
}

}  // namespace
}  // namespace rf
