#include <gtest/gtest.h>

#include <array>

#include "../engine/MallocCounter.h"
#include "TempDir.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "platform/HeadlessBackend.h"

namespace rf {
namespace {

// Takes the drawing and keeps only counts.
class CountingRenderer final : public IRenderer {
public:
    int OutputWidth() const override { return 450; }
    int OutputHeight() const override { return 975; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex>, std::span<const int> indices) override {
        triangles += indices.size() / 3;
    }
    void DrawText(std::string_view, Vec2, float, Color, TextAlign) override { ++texts; }
    Vec2 MeasureText(std::string_view utf8, float pixelSize) override {
        return {0.6f * pixelSize * static_cast<float>(utf8.size()), pixelSize};
    }
    void SetClip(RectI) override {}

    std::size_t triangles = 0;
    int texts = 0;
};

// Once warm, a frame of the running game (input, simulation, the world's
// drawing and its texts) takes nothing from the heap.
TEST(FrameAllocation, AWarmFrameOfTheGameAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    test::TempDir dir;
    HeadlessBackend backend{HeadlessBackendOptions{}};
    GameRootOptions options;
    options.dataDir = dir.Path();
    options.gameTimeClock = true;
    GameRoot root(options, backend.Audio());
    MainLoop loop(backend, root);
    loop.Run(300, 1.0 / 60.0);
    ASSERT_EQ(root.ActiveScene(), Scenes::MainScene);

    CountingRenderer counting;
    GameInput input;
    input.pointers.reserve(8);
    root.Draw(counting);
    const long allocations = test::MallocsDuring([&] {
        for (int i = 0; i < 60; ++i) {
            root.Frame(1.0f / 60.0f, input, 450, 975);
            root.Draw(counting);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(counting.triangles, 1000u);
    EXPECT_GT(counting.texts, 60);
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
