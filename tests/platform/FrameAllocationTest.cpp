#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "TempDir.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "control/WelcomeBackData.h"
#include "engine/MallocCounter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/HeadlessBackend.h"
#include "screens/NavigationSystem.h"

namespace rf {
namespace {

using test::CountingRenderer;

// Once warm, a frame of the running game (input, simulation, the world's
// drawing and its texts, the camera following a drag, a popup fading in
// and shown on the canvas, the coins of a collect flying) takes nothing
// from the heap.
TEST(FrameAllocation, AWarmFrameOfTheGameAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    test::TempDir dir;
    HeadlessBackend backend{HeadlessBackendOptions{}};
    GameRootOptions options;
    options.dataDir = dir.Path();
    options.gameTimeClock = true;
    options.tutorialFinished = true;
    GameRoot root(options, backend.Audio());
    MainLoop loop(backend, root);
    loop.Run(300, 1.0 / 60.0);
    ASSERT_EQ(root.ActiveScene(), Scenes::MainScene);
    ASSERT_NE(root.Main(), nullptr);

    CountingRenderer counting;
    GameInput input;
    input.pointers.reserve(8);
    // A drag up the screen and back, then a wheel notch: the drag camera,
    // the touch input and the scene's pointer routing all at work.
    const auto frame = [&](int i) {
        input.Clear();
        const int t = i % 60;
        const float y = 500.0f - 8.0f * static_cast<float>(t < 30 ? t : 60 - t);
        if (t == 0) input.pointers.push_back({PointerInput::Phase::Down, 0, 225.0f, y});
        if (t > 0 && t < 59) input.pointers.push_back({PointerInput::Phase::Move, 0, 225.0f, y});
        if (t == 59) input.pointers.push_back({PointerInput::Phase::Up, 0, 225.0f, y});
        if (t == 45) input.wheelY = -1.0f;
        root.Frame(1.0f / 60.0f, input, 450, 975);
        root.Draw(counting);
    };
    // Warm: every path once, a popup shown and closed included.
    WelcomeBackData away;
    away.minedOffline = LargeNumber(1234.0);
    away.timeSpent = 3600;
    for (int i = 0; i < 60; ++i) frame(i);
    root.Main()->Opener().ShowWelcomeBack(away);
    for (int i = 0; i < 30; ++i) frame(i);
    ASSERT_TRUE(root.Main()->CloseTopPopup());
    for (int i = 0; i < 30; ++i) frame(i);
    ASSERT_EQ(root.Navigation().GetStackCount(), 0);

    const float cameraBefore = root.Camera()->Position().y;
    // A new game's world is no taller than the view: the drag only pulls
    // the camera against the rubber band, which still moves it.
    float farthest = 0.0f;
    const long dragging = test::MallocsDuring([&] {
        for (int i = 0; i < 60; ++i) {
            frame(i);
            farthest = std::max(farthest, std::abs(root.Camera()->Position().y - cameraBefore));
        }
    });
    EXPECT_EQ(dragging, 0);
    EXPECT_GT(farthest, 0.3f) << "the drag moved the camera";

    // The show request itself is not a frame; its fade-in and the shown
    // popup are.
    root.Main()->Opener().ShowWelcomeBack(away);
    const int textsBefore = counting.texts;
    const long popup = test::MallocsDuring([&] {
        for (int i = 0; i < 60; ++i) frame(i);
    });
    EXPECT_EQ(popup, 0);
    EXPECT_EQ(root.Navigation().GetStackCount(), 1);
    EXPECT_GT(counting.triangles, 1000u);
    // The world's texts and the popup's title and body each frame.
    EXPECT_GT(counting.texts - textsBefore, 60 * 3);

    // Collected: the coins fly to the wallet and it counts up (measured once
    // the popup's hide, which logs, is over).
    ASSERT_TRUE(root.Main()->CloseTopPopup());
    for (int i = 0; i < 20; ++i) frame(i);
    const Node* lastCoin = root.Main()->GetScene().Find("Canvas/CollectCoin13");
    ASSERT_NE(lastCoin, nullptr);
    bool flying = false;
    const long collect = test::MallocsDuring([&] {
        for (int i = 0; i < 40; ++i) {
            frame(i);
            flying = flying || lastCoin->ActiveSelf();
        }
    });
    EXPECT_TRUE(flying);
    EXPECT_EQ(collect, 0);
}

// The SDL side: opaque shapes and known text reuse what they have. (SDL's
// software rasteriser makes a scratch image for every blended triangle; the
// hardware renderers do not.)
TEST(FrameAllocation, SdlRendererDrawsOpaqueShapesAndKnownTextWithoutAllocating) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    HeadlessBackend backend{HeadlessBackendOptions{}};
    IRenderer& r = backend.Renderer();
    const std::array<Vertex, 3> tri{Vertex{{0, 0}, {255, 0, 0, 255}}, Vertex{{200, 0}, {0, 255, 0, 255}},
                                    Vertex{{0, 100}, {0, 0, 255, 255}}};
    const std::array<int, 3> indices{0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        r.DrawTriangles(tri, indices);
        r.DrawText("1.2M", {10, 10}, 20.0f, {255, 200, 0, 255}, TextAlign::Left);
        backend.Present();
    }
    const long allocations = test::MallocsDuring([&] {
        for (int i = 0; i < 60; ++i) {
            r.DrawTriangles(tri, indices);
            r.DrawText("1.2M", {10, 10}, 20.0f, {255, 200, 0, 255}, TextAlign::Left);
            backend.Present();
        }
    });
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace rf
