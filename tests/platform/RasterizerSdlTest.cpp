// Our rasteriser inside the SDL backends: the same pictures as SDL's own
// software triangle filler, text and shapes in the order they were drawn,
// and the window's software renderer drawn into as well.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#define RF_MALLOC_COUNTER_ELSEWHERE
#include "TempDir.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "engine/MallocCounter.h"
#include "engine/render/Shapes.h"
#include "platform/FontLocator.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlRenderer.h"

namespace rf {
namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kWhite{255, 255, 255, 255};

HeadlessBackendOptions Size(int w, int h) {
    HeadlessBackendOptions o;
    o.width = w;
    o.height = h;
    return o;
}

// Row by row from the top, so pixel (x, y) is at y * w + x, the index Compare uses. The result is
// a copy and survives the next drawing into the same backend.
std::vector<Color> Snapshot(const HeadlessBackend& backend, int w, int h) {
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(backend.PixelAt(x, y));
    return pixels;
}

struct Difference {
    double meanPerChannel = 0;  // over r, g, b and a
    // Pixels off by more than 32 in a channel from the same pixel and from
    // its eight neighbours in the other picture: more than an edge moved by
    // a pixel.
    double farShare = 0;
};

// The largest difference in one channel, not the sum: colours 20 apart in all four channels are at
// distance 20.
int Distance(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Both pictures must hold w * h pixels, and at least one. The far test runs one way, from each
// pixel of b to its surroundings in a, so swapping the pictures can change farShare but not the
// mean.
Difference Compare(const std::vector<Color>& a, const std::vector<Color>& b, int w, int h) {
    Difference d;
    std::size_t far = 0;
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color p = b[static_cast<std::size_t>(y * w + x)], q = a[static_cast<std::size_t>(y * w + x)];
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
            // 255 is the greatest distance two colours can have, so a pixel with no closer match
            // keeps it.
            int nearest = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // At the border the clamp repeats edge pixels instead of reading outside the
                    // picture.
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    nearest = std::min(nearest, Distance(p, a[static_cast<std::size_t>(ny * w + nx)]));
                }
            // Take a black and white edge that sits one pixel further right in b. The pixel it
            // crossed differs by 255 from its own place in a, but a neighbour there matches, so
            // nearest is 0 and only the mean notices.
            far += nearest > 32;
        }
    }
    d.meanPerChannel = sum / (4.0 * static_cast<double>(a.size()));
    d.farShare = static_cast<double>(far) / static_cast<double>(a.size());
    return d;
}

struct Scene {
    const char* name;
    std::function<void(Shapes&)> draw;
};

// Shapes of every kind, opaque and translucent, over one another.
const std::vector<Scene>& Scenes() {
    // Built on the first call, so the list is ready whenever the test names or the tests ask for
    // it, and the returned reference stays valid.
    static const std::vector<Scene> scenes{
        {"Backgrounds",
         [](Shapes& s) {
             s.GradientRect(0, 0, 320, 180, {30, 136, 229, 255}, {179, 229, 252, 255});
             s.GradientRect(0, 180, 320, 60, {124, 179, 66, 255}, {85, 139, 47, 255});
             // Fractional edges fall between whole pixels, where the two fillers round
             // differently.
             s.Rect(10.3f, 190.7f, 300.4f, 30.2f, {93, 64, 55, 200});
             s.GradientRect(0, 150, 320, 40, {174, 213, 129, 0}, {124, 179, 66, 255});
         }},
        {"RoundShapes",
         [](Shapes& s) {
             s.Rect(0, 0, 320, 240, {250, 240, 220, 255});
             s.Circle({80, 80}, 50, {255, 235, 59, 255});
             s.RadialGradient({80, 80}, 75, 75, {255, 241, 118, 150}, {255, 241, 118, 0});
             s.Ellipse({200, 70}, 70, 30, {255, 255, 255, 230});
             s.RoundRect(150, 120, 150, 90, 20, {69, 90, 100, 255});
             s.Ring({100, 180}, 30, 45, {229, 57, 53, 220});
             s.Arc({230, 165}, 10, 35, 30, 250, {129, 212, 250, 255});
         }},
        {"LinesAndOutlines",
         [](Shapes& s) {
             s.Rect(0, 0, 320, 240, {40, 40, 40, 255});
             // The starts move right while the ends move left, from 10 to 300 for the first line
             // and 285 to 80 for the last, so the translucent lines cross and blend over each
             // other.
             for (int i = 0; i < 12; ++i)
                 s.Line({10.0f + 25.0f * static_cast<float>(i), 10}, {300.0f - 20.0f * static_cast<float>(i), 230},
                        3.5f, {255, 152, 0, 200});
             const std::array<Vec2, 5> star{Vec2{160, 20}, Vec2{250, 90}, Vec2{210, 210}, Vec2{110, 210}, Vec2{70, 90}};
             s.Polygon(star, {76, 175, 80, 180});
             s.PolygonOutline(star, 6, {255, 255, 255, 255});
             s.RectOutline(20.5f, 20.5f, 280, 200, 4, {33, 150, 243, 255});
         }},
    };
    return scenes;
}

class MatchesSdl : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MatchesSdl, TheSamePictureAsSdlsOwnFiller) {
    const Scene& scene = Scenes()[GetParam()];
    HeadlessBackend backend(Size(320, 240));
    auto& sdl = static_cast<SdlRenderer&>(backend.Renderer());
    // Without our rasteriser both pictures would come from SDL and the comparison would prove
    // nothing.
    ASSERT_TRUE(sdl.UsesOwnRasterizer());
    Shapes shapes(sdl);

    sdl.ForceSdlGeometry(true);
    sdl.Clear(kBlack);
    scene.draw(shapes);
    const std::vector<Color> theirs = Snapshot(backend, 320, 240);

    sdl.ForceSdlGeometry(false);
    // Both pictures use the same image, so the first has to be wiped or the translucent shapes
    // would blend over it.
    sdl.Clear(kBlack);
    scene.draw(shapes);
    const std::vector<Color> ours = Snapshot(backend, 320, 240);
    // Shows that the second picture really went through our rasteriser.
    EXPECT_GT(sdl.Rasterizer().Count().triangles, 0u);

    // SDL places vertices on whole pixels and rounds colours down: edges
    // move by up to a pixel, colours by a step or two.
    const Difference d = Compare(theirs, ours, 320, 240);
    EXPECT_LT(d.meanPerChannel, 3.0) << scene.name;
    // Of 320 × 240 = 76800 pixels at most 153 may be far off.
    EXPECT_LT(d.farShare, 0.002) << scene.name;
}

// The end of the range has to equal the number of scenes: a scene added to the list is not tested
// until it is raised, and a larger value would index past the end. The scene names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(RasterizerSdl, MatchesSdl, ::testing::Range<std::size_t>(0, 3),
                         [](const auto& param) { return std::string(Scenes()[param.param].name); });

TEST(RasterizerSdl, TheMainSceneLooksAsWithSdlsFiller) {
    test::TempDir dir;
    HeadlessBackend backend(Size(450, 975));
    GameRootOptions options;
    options.dataDir = dir.Path();
    options.gameTimeClock = true;
    options.tutorialFinished = true;
    GameRoot root(options, backend.Audio());
    MainLoop loop(backend, root);
    // Five seconds of frames, enough to get past the loading screen; the next check makes sure of
    // it.
    loop.Run(300, 1.0 / 60.0);
    // Before "::" only types and namespaces are looked up, so this is the game's Scenes type and
    // not the function Scenes() above.
    ASSERT_EQ(root.ActiveScene(), Scenes::MainScene);
    auto& sdl = static_cast<SdlRenderer&>(backend.Renderer());

    sdl.ForceSdlGeometry(true);
    // The game is drawn twice with no frame run in between, so both pictures show the same state
    // and differ only by the filler.
    root.Draw(sdl);
    const std::vector<Color> theirs = Snapshot(backend, 450, 975);
    sdl.ForceSdlGeometry(false);
    root.Draw(sdl);
    const std::vector<Color> ours = Snapshot(backend, 450, 975);

    // As for the single shapes: the world is hundreds of small shapes, so
    // SDL's whole-pixel vertices move many edge pixels by one; a real fault
    // shows as far pixels.
    const Difference d = Compare(theirs, ours, 450, 975);
    EXPECT_LT(d.meanPerChannel, 3.0);
    EXPECT_LT(d.farShare, 0.002);
}

// A shape, text over it, a shape over part of the text: each covers what
// came before, although SDL draws the text and we the shapes.
void DrawLayers(IRenderer& r) {
    r.Clear(kBlack);
    const std::array<Vertex, 4> back{Vertex{{0, 0}, kRed}, Vertex{{200, 0}, kRed}, Vertex{{200, 100}, kRed},
                                     Vertex{{0, 100}, kRed}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::array<int, 6> quad{0, 1, 2, 0, 2, 3};
    r.DrawTriangles(back, quad);
    // Centred on x = 100, where the blue shape will end, so the text reaches into both halves: the
    // left part gets covered, the right part stays on red.
    r.DrawText("WWWWWWWW", {100, 20}, 40.0f, kWhite, TextAlign::Center);
    const std::array<Vertex, 4> front{Vertex{{0, 0}, kBlue}, Vertex{{100, 0}, kBlue}, Vertex{{100, 100}, kBlue},
                                      Vertex{{0, 100}, kBlue}};
    r.DrawTriangles(front, quad);
}

struct LayerCount {
    int whiteLeft = 0, whiteRight = 0, blueLeft = 0, redRight = 0;
};

// The pixels come through a function, so the headless image and the pixels read back from a window
// are counted by the same rules.
LayerCount CountLayers(const std::function<Color(int, int)>& at) {
    LayerCount n;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color c = at(x, y);
            // White has some slack for the soft edges of letters, while blue and red below must
            // match exactly, so a blended pixel counts as neither.
            const bool white = c.r > 200 && c.g > 200 && c.b > 200;
            if (x < 100) {
                n.whiteLeft += white;
                n.blueLeft += c.r == 0 && c.g == 0 && c.b == 255;
            } else {
                n.whiteRight += white;
                n.redRight += c.r == 255 && c.g == 0 && c.b == 0;
            }
        }
    }
    return n;
}

TEST(RasterizerSdl, TextAndShapesKeepTheirOrder) {
    // With no text drawn, the check for no white on the left would pass without testing anything.
    ASSERT_FALSE(FontLocator::FindFont().empty()) << "the DejaVu fonts (fonts-dejavu-core) are needed";
    HeadlessBackend backend(Size(200, 100));
    DrawLayers(backend.Renderer());
    const LayerCount n = CountLayers([&](int x, int y) { return backend.PixelAt(x, y); });
    EXPECT_EQ(n.whiteLeft, 0) << "the blue shape hides the text under it";
    // The left half is 100 × 100 pixels and every one must be pure blue, so even a faint trace of
    // text fails.
    EXPECT_EQ(n.blueLeft, 100 * 100);
    EXPECT_GT(n.whiteRight, 100) << "the text shows over the red shape";
    EXPECT_GT(n.redRight, 100 * 50);
}

// The window's software renderer, on SDL's dummy video driver with batching
// on: the shapes go into the window's surface, after the text SDL still
// holds, and into the new surface after a resize.
class SoftwareWindow : public ::testing::Test {
protected:
    // A failed assertion or a skip leaves this method early and TearDown still runs, so the flags
    // and pointers record how far the setup got.
    void SetUp() override {
        ASSERT_FALSE(FontLocator::FindFont().empty()) << "the DejaVu fonts (fonts-dejavu-core) are needed";
        // The driver is chosen when the video subsystem starts and batching when the renderer is
        // created, so both hints have to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
        _video = true;
        ASSERT_EQ(TTF_Init(), 0);
        _ttf = true;
        window = SDL_CreateWindow("test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        native = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(native, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // Undone in reverse order: the renderer goes before its window, and both before the video
        // subsystem they depend on.
        if (native != nullptr) SDL_DestroyRenderer(native);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (_ttf) TTF_Quit();
        if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Hints belong to the whole process and would otherwise carry over into later tests.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    }
    std::vector<uint32_t> ReadBack(int w, int h) const {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(w * h));
        // The null rectangle asks for the whole output, so w and h must be its current size: with
        // smaller values SDL would write past the end of the vector. A row is w * 4 bytes, four
        // for each pixel.
        EXPECT_EQ(SDL_RenderReadPixels(native, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
        return pixels;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* native = nullptr;

private:
    bool _video = false;
    bool _ttf = false;
};

TEST_F(SoftwareWindow, ShapesGoStraightIntoTheWindowsSurface) {
    // Local to the test, so it is gone before TearDown destroys the SDL renderer it draws with.
    SdlRenderer renderer(native, FontLocator::FindFont());
    EXPECT_TRUE(renderer.UsesOwnRasterizer());
    DrawLayers(renderer);
    // DrawLayers hands its shapes over as triangle pairs; the count shows that our rasteriser took
    // them and filled at least one as a rectangle.
    EXPECT_GT(renderer.Rasterizer().Count().rectangles, 0u);
    const std::vector<uint32_t> pixels = ReadBack(200, 100);
    const LayerCount n = CountLayers([&](int x, int y) {
        const uint32_t p = pixels[static_cast<std::size_t>(y * 200 + x)];
        // In ARGB8888 red is in bits 16 to 23, green in 8 to 15 and blue in the lowest eight; the
        // casts cut off the rest. Alpha is fixed because CountLayers does not look at it.
        return Color{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
    });
    EXPECT_EQ(n.whiteLeft, 0);
    EXPECT_EQ(n.blueLeft, 100 * 100);
    EXPECT_GT(n.whiteRight, 100);
    SDL_RenderPresent(native);

    // A resize gives the window a new surface.
    SDL_SetWindowSize(window, 300, 150);
    // Lets SDL handle pending window events before the new size is asked for.
    SDL_PumpEvents();
    ASSERT_EQ(renderer.OutputWidth(), 300);
    const std::array<Vertex, 4> all{Vertex{{0, 0}, kWhite}, Vertex{{300, 0}, kWhite}, Vertex{{300, 150}, kWhite},
                                    Vertex{{0, 150}, kWhite}};
    renderer.DrawTriangles(all, std::array<int, 6>{0, 1, 2, 0, 2, 3});
    const std::vector<uint32_t> resized = ReadBack(300, 150);
    EXPECT_EQ(resized[0] & 0xFFFFFFu, 0xFFFFFFu);
    // The last pixel is (299, 149), outside the old 200 × 100 area, so drawing that still went to
    // the old surface would miss it. The mask ignores alpha.
    EXPECT_EQ(resized[150 * 300 - 1] & 0xFFFFFFu, 0xFFFFFFu);
}

// SDL's filler makes a scratch image for each blended triangle; ours
// draws everything in place.
TEST(RasterizerSdl, TranslucentShapesAllocateNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    HeadlessBackend backend(Size(200, 100));
    IRenderer& r = backend.Renderer();
    Shapes shapes(r);
    auto draw = [&] {
        r.Clear(kBlack);
        // Every shape here has an alpha below 255, so all of them take the blending path.
        shapes.GradientRect(0, 0, 200, 100, {30, 136, 229, 128}, {179, 229, 252, 40});
        shapes.RadialGradient({100, 50}, 40, 30, {255, 241, 118, 150}, {255, 241, 118, 0});
        shapes.RoundRect(20, 20, 80, 40, 10, {255, 255, 255, 100});
        backend.Present();
    };
    // A few frames first, so that buffers which grow on first use have their size before the
    // counting starts.
    for (int i = 0; i < 3; ++i) draw();
    // Thirty frames must make no allocation at all, so even a single one in a single frame fails.
    // Present is part of what is measured.
    EXPECT_EQ(test::MallocsDuring([&] {
                  for (int i = 0; i < 30; ++i) draw();
              }),
              0);
}

}  // namespace
}  // namespace rf
