#include <gtest/gtest.h>

#include "common/CountingRenderer.h"
#include "control/GameSession.h"
#include "engine/MallocCounter.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "platform/TempDir.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/ManagerPopupArt.h"
#include "screens/popups/manager/ManagerOffers.h"
#include "screens/popups/manager/ManagerPopupPresenter.h"
#include "screens/settings/BrowserLink.h"
#include "screens/settings/CustomToggle.h"
#include "screens/settings/SettingsScreen.h"
#include "state/GameState.h"

namespace rf {
namespace {

struct SilentEffects final : IEffectPlayer {
    void PlaySound(Audio) override {}
};

// Only these views on a scene of their own over the simulation, so what is
// counted is theirs: once warm, frames with the manager popup open while
// the cash moves (its button re-checked) and with a settings switch fading
// take nothing from the heap.
TEST(ManagerAndSettingsFrames, WarmFramesAllocateNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    test::TempDir dir;
    GameSessionOptions options;
    options.dataDir = dir.Path();
    GameSession game(options);
    Scene scene;
    scene.SetScreenSize(450, 975);
    ArtRegistry art;
    ScenePopupShell::RegisterArt(art);
    ManagerPopupArt::Register(art);
    SettingsScreen::RegisterArt(art);
    SilentEffects effects;
    ScenePopupShell managerShell(scene.Canvas(), "ManagerPopup", game.GetScheduler());
    ManagerPopupPresenter popup(managerShell, game.Data(), game.Tutorial(), effects);
    SettingsScreen settings(scene.Canvas(), game.GetScheduler(), BrowserLink::Current(), "https://example.org");
    test::CountingRenderer renderer;
    SceneRenderer drawing(renderer, &art);

    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The simulation's own frame is left out: its save tick is not
            // these views' work.
            game.State().playerMoney.SetValue(LargeNumber(900.0 + 50.0 * (i % 5)));
            scene.Update(GameSession::kFrameSeconds);
            drawing.Draw(scene);
        }
    };
    MinerGenerator& line = *game.Lines().GetGenerators()[0];
    popup.Show(ManagerOffers::ForLine(game.Shop(), line));
    managerShell.Screen().ActivateScreen();
    frames(60);
    EXPECT_EQ(test::MallocsDuring([&] { frames(120); }), 0);

    settings.Screen().ActivateScreen();
    settings.MusicToggle().Tap();
    settings.MusicToggle().Tap();
    frames(30);
    // The tap stores the preference (not a frame's work); the fade that
    // follows runs in the frames.
    settings.SoundToggle().Tap();
    ASSERT_GT(settings.SoundToggle().RunningFades(), 0);
    EXPECT_EQ(test::MallocsDuring([&] { frames(240); }), 0);
}

}  // namespace
}  // namespace rf
