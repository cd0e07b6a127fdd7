/*
 * Draws through the headless backend's renderer and reads single pixels back to check triangles,
 * blending, clipping and text. The drawing tests share a fixture with a 200 by 100 image, built
 * anew for each test, and clear it first so that the background colour is known. Other tests cover
 * which text the cache drops, where the font folder comes from and how scripted taps become
 * events. The tests that look for drawn glyphs or count rasterised text need an installed font.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "platform/FontLocator.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlRenderer.h"

namespace rf {
namespace {

// Compares red, green and blue one by one and ignores alpha. The tolerance is inclusive: with the
// default of 3, 252 matches 255 and 251 does not.
bool Near(Color a, Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct RendererFixture : ::testing::Test {
    // The lambda is called on the spot, so the options are filled before the backend is
    // constructed. The backend must stay declared above the two references, because members are
    // initialised in declaration order and both bind to its renderer.
    HeadlessBackend backend{[] {
        HeadlessBackendOptions o;
        o.width = 200;
        o.height = 100;
        return o;
    }()};
    IRenderer& renderer = backend.Renderer();
    // The cast is not checked at run time: it holds only while the headless backend's renderer
    // really is an SdlRenderer. The cache test needs this type to reach TextCache.
    SdlRenderer& sdl = static_cast<SdlRenderer&>(backend.Renderer());

    // Pixels within the box that are close to `color`.
    int CountNear(RectI box, Color color, int tolerance = 40) const {
        // The box excludes its right and bottom edges, so {0, 0, 200, 19} covers rows 0 to 18. A
        // box without width or height counts 0.
        int n = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) n += Near(backend.PixelAt(x, y), color, tolerance);
        return n;
    }
};

TEST_F(RendererFixture, OutputIsTheImageSize) {
    EXPECT_EQ(renderer.OutputWidth(), 200);
    EXPECT_EQ(renderer.OutputHeight(), 100);
}

TEST_F(RendererFixture, TrianglesInterpolateTheirColours) {
    renderer.Clear({0, 0, 0, 255});
    // Red along the top edge, blue along the bottom. The indices cut the quad into two triangles
    // that share the diagonal from corner 0 to corner 2. At row 50 of 100 both colours have half
    // their weight, about 128 each.
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, {255, 0, 0, 255}}, Vertex{{200, 0}, {255, 0, 0, 255}},
                                     Vertex{{200, 100}, {0, 0, 255, 255}}, Vertex{{0, 100}, {0, 0, 255, 255}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(quad, indices);
    EXPECT_TRUE(Near(backend.PixelAt(100, 1), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(Near(backend.PixelAt(100, 98), {0, 0, 255, 255}, 8));
    const Color middle = backend.PixelAt(100, 50);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
}

TEST_F(RendererFixture, TranslucentTrianglesBlend) {
    renderer.Clear({0, 0, 255, 255});
    const std::array<Vertex, 3> tri{Vertex{{0, 0}, {255, 0, 0, 128}}, Vertex{{200, 0}, {255, 0, 0, 128}},
                                    Vertex{{0, 100}, {255, 0, 0, 128}}};
    renderer.DrawTriangles(tri, std::array<int, 3>{0, 1, 2});
    // The point lies inside the triangle, whose slanted edge runs from (200, 0) to (0, 100):
    // 20/200 + 20/100 = 0.3, below 1. Alpha 128 of 255 keeps 128 of the red and lets 127 of the
    // blue through.
    const Color c = backend.PixelAt(20, 20);
    EXPECT_NEAR(c.r, 128, 6);
    EXPECT_NEAR(c.b, 127, 6);
}

TEST_F(RendererFixture, ClipLimitsDrawingUntilRemoved) {
    renderer.Clear({0, 0, 0, 255});
    // The clip covers the left half while the quad covers the whole image, so the pixel at x = 150
    // tells whether the clip works.
    renderer.SetClip({0, 0, 100, 100});
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, {0, 255, 0, 255}}, Vertex{{200, 0}, {0, 255, 0, 255}},
                                     Vertex{{200, 100}, {0, 255, 0, 255}}, Vertex{{0, 100}, {0, 255, 0, 255}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(quad, indices);
    EXPECT_TRUE(Near(backend.PixelAt(50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(backend.PixelAt(150, 50), {0, 0, 0, 255}));
    // An empty clip means no clip; it does not shut out all drawing.
    renderer.SetClip({});
    renderer.DrawTriangles(quad, indices);
    EXPECT_TRUE(Near(backend.PixelAt(150, 50), {0, 255, 0, 255}));
}

TEST_F(RendererFixture, TextIsDrawnInsideItsMeasuredBox) {
    ASSERT_FALSE(FontLocator::FindFont().empty()) << "the DejaVu fonts (fonts-dejavu-core) are needed";
    renderer.Clear({0, 0, 0, 255});
    const Vec2 size = renderer.MeasureText("Rocket", 32.0f);
    ASSERT_GT(size.x, 40.0f);
    ASSERT_GT(size.y, 20.0f);
    renderer.DrawText("Rocket", {100, 20}, 32.0f, {255, 255, 0, 255}, TextAlign::Center);
    // With centre alignment the given x is the middle of the text and y its top. A width of 110,
    // for example, puts the left edge at 100 - 55 = 45.
    const RectI box{static_cast<int>(100 - size.x / 2), 20, static_cast<int>(size.x), static_cast<int>(size.y)};
    EXPECT_GT(CountNear(box, {255, 255, 0, 255}), 40);
    // Nothing of the text's colour outside its box.
    EXPECT_EQ(CountNear({0, 0, 200, 19}, {255, 255, 0, 255}), 0);
    // Starts one column beyond the box, which leaves room for the fractions cut off when the box
    // was made of whole pixels.
    EXPECT_EQ(CountNear({box.x + box.w + 1, 0, 200 - box.x - box.w - 1, 100}, {255, 255, 0, 255}), 0);
}

TEST_F(RendererFixture, TextAlignsLeftAndRight) {
    renderer.Clear({0, 0, 0, 255});
    const Vec2 size = renderer.MeasureText("99", 30.0f);
    renderer.DrawText("99", {0, 0}, 30.0f, {255, 255, 255, 255}, TextAlign::Left);
    // With right alignment x is the right edge, so this text ends at the border of the image.
    renderer.DrawText("99", {200, 50}, 30.0f, {255, 255, 255, 255}, TextAlign::Right);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    EXPECT_GT(CountNear({0, 0, w, h}, {255, 255, 255, 255}), 20);
    EXPECT_GT(CountNear({200 - w, 50, w, h}, {255, 255, 255, 255}), 20);
    // Stops at row 44, above the second text at y = 50, which would otherwise be counted too.
    EXPECT_EQ(CountNear({w + 2, 0, 200 - w - 2, 45}, {255, 255, 255, 255}), 0);
}

TEST_F(RendererFixture, KnownTextIsNotRasterisedAgain) {
    SdlTextCache& cache = sdl.TextCache();
    renderer.DrawText("1.2M", {10, 10}, 24.0f, {255, 255, 255, 255}, TextAlign::Left);
    // Taken after the first draw, so the loop must add nothing to it, neither by drawing nor by
    // measuring, even as frames pass.
    const uint64_t once = cache.RasterisedCount();
    for (int frame = 0; frame < 30; ++frame) {
        backend.Present();
        // Another colour is a tint of the same texture.
        renderer.DrawText("1.2M", {10, 10}, 24.0f, {255, static_cast<uint8_t>(frame * 8), 0, 255}, TextAlign::Left);
        renderer.MeasureText("1.2M", 24.0f);
    }
    EXPECT_EQ(cache.RasterisedCount(), once);
    // The size belongs to what identifies a cached text, so the same string at 30 is rasterised
    // once more.
    renderer.DrawText("1.2M", {10, 10}, 30.0f, {255, 255, 255, 255}, TextAlign::Left);
    EXPECT_EQ(cache.RasterisedCount(), once + 1);
}

TEST(SdlTextCacheTest, DropsTheLeastRecentlyUsedWhenFull) {
    HeadlessBackend backend{HeadlessBackendOptions{}};
    auto& sdl = static_cast<SdlRenderer&>(backend.Renderer());
    // A separate cache with room for three entries. It is declared after the backend and so
    // destroyed before it, while the native renderer it was given still exists.
    SdlTextCache cache(sdl.Native(), FontLocator::FindFont(), 3);
    ASSERT_TRUE(cache.HasFont());
    // Each Get has a frame of its own, so the ages differ clearly. After the second "a" the order
    // from oldest to newest is b, c, a; "d" then pushes out "b" and leaves c, a, d.
    cache.Get("a", 20);
    cache.NextFrame();
    cache.Get("b", 20);
    cache.NextFrame();
    cache.Get("c", 20);
    cache.NextFrame();
    cache.Get("a", 20);  // "b" is now the oldest
    cache.NextFrame();
    cache.Get("d", 20);
    EXPECT_EQ(cache.Size(), 3u);
    const uint64_t before = cache.RasterisedCount();
    // The survivors are asked for before "b", because fetching "b" into the full cache pushes out
    // another entry.
    cache.Get("a", 20);
    cache.Get("c", 20);
    EXPECT_EQ(cache.RasterisedCount(), before);
    cache.Get("b", 20);
    EXPECT_EQ(cache.RasterisedCount(), before + 1);
}

// The argument beats the environment variable, which beats the built-in folder. The variable
// belongs to the whole process, so the test unsets it at the end; using EXPECT rather than ASSERT
// makes sure a failed check does not skip that.
TEST(FontLocatorTest, SettingThenEnvironmentThenDefault) {
    ::unsetenv("RF_FONT_DIR");
    EXPECT_EQ(FontLocator::FontDir(), "/usr/share/fonts/truetype/dejavu");
    ::setenv("RF_FONT_DIR", "/opt/fonts", 1);
    EXPECT_EQ(FontLocator::FontDir(), "/opt/fonts");
    EXPECT_EQ(FontLocator::FontDir("/from/setting"), "/from/setting");
    EXPECT_TRUE(FontLocator::FindFont().empty());
    ::unsetenv("RF_FONT_DIR");
}

TEST(HeadlessBackendTest, WithoutAFontTextIsSkippedNotFatal) {
    HeadlessBackendOptions o;
    o.width = 50;
    o.height = 50;
    o.fontDir = "/nonexistent-fonts";
    HeadlessBackend backend(o);
    backend.Renderer().Clear({0, 0, 0, 255});
    backend.Renderer().DrawText("hello", {0, 0}, 20.0f, {255, 255, 255, 255}, TextAlign::Left);
    EXPECT_TRUE(Near(backend.PixelAt(5, 5), {0, 0, 0, 255}));
    // Measuring still gives a width without a font, although nothing is drawn.
    EXPECT_GT(backend.Renderer().MeasureText("hello", 20.0f).x, 0.0f);
}

TEST(HeadlessBackendTest, PlaysEachTapAsDownThenUpOneFrameLater) {
    HeadlessBackendOptions o;
    o.taps = {{10.0f, 20.0f, 1}};
    HeadlessBackend backend(o);
    std::vector<PlatformEvent> events;
    // The same vector serves every poll. The sizes below show that each poll replaces its content:
    // the up event arrives alone, not behind the down event.
    backend.PollEvents(events);
    EXPECT_TRUE(events.empty());
    backend.Present();
    backend.PollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PlatformEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(events[0].x, 10.0f);
    EXPECT_FLOAT_EQ(events[0].y, 20.0f);
    backend.Present();
    backend.PollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PlatformEvent::Type::PointerUp);
    backend.Present();
    backend.PollEvents(events);
    EXPECT_TRUE(events.empty());
    // Time comes from the frames, not from a real clock: three calls of Present make three
    // sixtieths of a second.
    EXPECT_DOUBLE_EQ(backend.Seconds(), 3.0 / 60.0);
}

}  // namespace
}  // namespace rf
