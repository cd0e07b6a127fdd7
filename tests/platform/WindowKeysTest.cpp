#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TempDir.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/PreferenceStore.h"
#include "platform/FontLocator.h"
#include "platform/SdlWindowBackend.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "state/PrefsHelper.h"

namespace rf {
namespace {

constexpr double kStep = 1.0 / 60.0;

// The game in a real (hidden, software) window on SDL's dummy video driver:
// keys go into SDL's queue and come out through the window's translation
// and the main loop's mapping, as a player's keyboard would.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(FontLocator::FindFont().empty()) << "the DejaVu fonts (fonts-dejavu-core) are needed";
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Small, so the frames are quickly drawn.
        WindowOptions window;
        window.width = 225;
        window.height = 488;
        window.software = true;
        try {
            backend = std::make_unique<SdlWindowBackend>(window);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window on the dummy driver: " << e.what();
        }
        GameRootOptions o;
        o.dataDir = dir.Path();
        o.gameTimeClock = true;
        o.tutorialFinished = true;
        root = std::make_unique<GameRoot>(o, backend->Audio());
        loop = std::make_unique<MainLoop>(*backend, *root);
        // Through the loading screen.
        for (int i = 0; i < 600 && root->Main() == nullptr; ++i) loop->Step(kStep);
        ASSERT_NE(root->Main(), nullptr) << "the main scene did not open";
        Run(10);
    }
    void TearDown() override {
        loop.reset();
        root.reset();
        backend.reset();
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
    }

    // Frames as the loop runs them (without the save of a run's end).
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(loop->Step(kStep));
    }
    // One press of `key`, then time for the camera to glide.
    void Press(SDL_Keycode key, int frames = 35) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Run(frames);
    }
    float CameraY() const { return root->Camera()->Position().y; }

    test::TempDir dir;
    std::unique_ptr<SdlWindowBackend> backend;
    std::unique_ptr<GameRoot> root;
    std::unique_ptr<MainLoop> loop;
};

TEST_F(WindowKeys, ScrollingKeysMoveTheWorldLikeTheWheel) {
    // A world taller than a few screens: eight lines.
    GameSession& sim = root->Simulation();
    sim.State().playerMoney.SetValue(LargeNumber(1.0, 12));
    for (int id = 0; id < 8; ++id) {
        ASSERT_EQ(sim.Shop().UnlockLine(*sim.Lines().GetGenerators().at(static_cast<std::size_t>(id))),
                  PurchaseResult::Bought);
        Run(1);
    }
    Run(10);
    // Home: at the top, where Up goes no further.
    Press(SDLK_HOME, 50);
    const float top = CameraY();
    Press(SDLK_UP);
    EXPECT_NEAR(CameraY(), top, 0.01f) << "Home went to the top";

    Press(SDLK_DOWN);
    const float line = CameraY();
    EXPECT_LT(line, top - 0.1f) << "Down scrolls down";
    Press(SDLK_PAGEDOWN);
    const float page = CameraY();
    // A page is several lines' worth.
    EXPECT_LT(page, line - 2.0f * (top - line)) << "Page Down scrolls a page";
    Press(SDLK_UP);
    EXPECT_GT(CameraY(), page + 0.1f) << "Up scrolls up";
    Press(SDLK_PAGEUP);
    EXPECT_NEAR(CameraY(), top, 0.05f) << "Page Up scrolls back up a page";

    // End: at the bottom, where Down goes no further.
    Press(SDLK_END, 50);
    const float bottom = CameraY();
    EXPECT_LT(bottom, page - (top - page)) << "End goes past the pages above it";
    Press(SDLK_DOWN);
    EXPECT_NEAR(CameraY(), bottom, 0.01f) << "End went to the bottom";
    Press(SDLK_HOME, 50);
    EXPECT_NEAR(CameraY(), top, 0.01f) << "Home goes back to the top";
}

TEST_F(WindowKeys, MTurnsSoundAndMusicOffAndOn) {
    PreferenceStore& prefs = *PrefsHelper::Store();
    ASSERT_EQ(prefs.GetInt("sound_enabled_key", 1), 1);
    Press(SDLK_m, 3);
    EXPECT_EQ(prefs.GetInt("sound_enabled_key", -1), 0);
    EXPECT_EQ(prefs.GetInt("music_enabled_key", -1), 0);
    Press(SDLK_m, 3);
    EXPECT_EQ(prefs.GetInt("sound_enabled_key", -1), 1);
    EXPECT_EQ(prefs.GetInt("music_enabled_key", -1), 1);
}

}  // namespace
}  // namespace rf
