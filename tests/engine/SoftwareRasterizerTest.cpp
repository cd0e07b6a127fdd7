#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/TestNames.h"
#include "engine/render/SoftwareRasterizer.h"

namespace rf {
namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

// A small ARGB image the rasteriser draws into.
struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    SoftwareRasterizer raster;

    Canvas(int w, int h, PixelLayout layout = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {
        raster.SetTarget({pixels.data(), w, h, w * 4, layout});
        raster.Clear(kBlack);
    }
    Color At(int x, int y) const {
        return raster.Target().layout.Unpack(pixels[static_cast<std::size_t>(y * width + x)]);
    }
    void Draw(std::span<const Vertex> v, std::span<const int> i = {}) { raster.DrawTriangles(v, i); }
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color = kWhite) {
        const std::array<Vertex, 3> v{Vertex{a, color}, Vertex{b, color}, Vertex{c, color}};
        Draw(v);
    }
    // One character per pixel: 'X' where the pixel is not black.
    std::string Mask() const {
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color c = At(x, y);
                s += (c.r | c.g | c.b) != 0 ? 'X' : '.';
            }
            s += '\n';
        }
        return s;
    }
};

// Colours compare as text, which also reads well when a check fails.
std::string Str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) (s += r) += '\n';
    return s;
}

// The rule written as edge functions at every pixel centre, in 1/256 pixel:
// inside every edge, or exactly on an edge that is a top or a left one.
bool CentreInside(const std::array<Vec2, 3>& t, int px, int py) {
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = std::llround(t[static_cast<std::size_t>(i)].x * 256.0);
        y[i] = std::llround(t[static_cast<std::size_t>(i)].y * 256.0);
    }
    if ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]) < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    const int64_t cx = px * 256 + 128, cy = py * 256 + 128;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = x[j] - x[i], dy = y[j] - y[i];
        const int64_t e = dx * (cy - y[i]) - dy * (cx - x[i]);
        const bool topOrLeft = dy < 0 || (dy == 0 && dx > 0);
        if (e < 0 || (e == 0 && !topOrLeft)) return false;
    }
    return true;
}

struct MaskCase {
    const char* name;
    std::array<Vec2, 3> triangle;
    std::string mask;
};

class TriangleCoverage : public ::testing::TestWithParam<MaskCase> {};

TEST_P(TriangleCoverage, CoversThePixelsWhoseCentreIsInside) {
    const MaskCase& c = GetParam();
    Canvas canvas(5, 5);
    canvas.Triangle(c.triangle[0], c.triangle[1], c.triangle[2]);
    EXPECT_EQ(canvas.Mask(), c.mask);
    // The other winding covers the same pixels.
    Canvas reversed(5, 5);
    reversed.Triangle(c.triangle[0], c.triangle[2], c.triangle[1]);
    EXPECT_EQ(reversed.Mask(), c.mask);
}

INSTANTIATE_TEST_SUITE_P(
    SoftwareRasterizer, TriangleCoverage,
    ::testing::Values(
        // The hypotenuse runs through centres (1.5, 2.5), (2.5, 1.5), ...: a
        // right edge, so they are left out; the left and top edges are drawn.
        MaskCase{
            "RightAngle", {Vec2{0, 0}, Vec2{4, 0}, Vec2{0, 4}}, Rows({"XXX..", "XX...", "X....", ".....", "....."})},
        // The same shape mirrored: now the diagonal is a left edge.
        MaskCase{"Mirrored", {Vec2{4, 0}, Vec2{4, 4}, Vec2{0, 0}}, Rows({"XXXX.", ".XXX.", "..XX.", "...X.", "....."})},
        // Centres on a flat bottom edge are left out, on a flat top edge drawn.
        MaskCase{"FlatEdgesThroughCentres",
                 {Vec2{0.5f, 0.5f}, Vec2{4.5f, 0.5f}, Vec2{0.5f, 3.5f}},
                 Rows({"XXXX.", "XXX..", "XX...", ".....", "....."})},
        // Thinner than a pixel between centres: nothing.
        MaskCase{"Sliver",
                 {Vec2{0.6f, 0}, Vec2{1.4f, 0}, Vec2{1.0f, 5}},
                 Rows({".....", ".....", ".....", ".....", "....."})},
        // Vertices off the image are clipped to it.
        MaskCase{"PartlyOutside",
                 {Vec2{-10, -1}, Vec2{10, -1}, Vec2{0, 9}},
                 Rows({"XXXXX", "XXXXX", "XXXXX", "XXXXX", "XXXX."})}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SoftwareRasterizer, CoverageMatchesTheRuleForRandomTriangles) {
    std::mt19937 random(7);
    // Positions on the 1/256 grid, some of them on pixel centres and edges.
    std::uniform_int_distribution<int> coordinate(-4 * 256, 28 * 256);
    std::uniform_int_distribution<int> coarse(-2, 26);
    for (int n = 0; n < 400; ++n) {
        std::array<Vec2, 3> t;
        for (Vec2& p : t) {
            if (n % 3 == 0) {
                p = {static_cast<float>(coarse(random)) + 0.5f * static_cast<float>(n % 2),
                     static_cast<float>(coarse(random))};
            } else {
                p = {static_cast<float>(coordinate(random)) / 256.0f, static_cast<float>(coordinate(random)) / 256.0f};
            }
        }
        Canvas canvas(24, 24);
        canvas.Triangle(t[0], t[1], t[2]);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(canvas.At(x, y).r == 255, CentreInside(t, x, y))
                    << "triangle " << n << " (" << t[0].x << "," << t[0].y << ") (" << t[1].x << "," << t[1].y << ") ("
                    << t[2].x << "," << t[2].y << ") pixel " << x << "," << y;
    }
}

// Each triangle drawn alone into its own image; the counts say how often
// each pixel was covered.
std::vector<int> CoverCounts(int w, int h, const std::vector<std::array<Vec2, 3>>& triangles) {
    std::vector<int> counts(static_cast<std::size_t>(w * h));
    for (const auto& t : triangles) {
        Canvas canvas(w, h);
        canvas.Triangle(t[0], t[1], t[2]);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) counts[static_cast<std::size_t>(y * w + x)] += canvas.At(x, y).r == 255;
    }
    return counts;
}

TEST(SoftwareRasterizer, TrianglesSharingEdgesCoverEachPixelOnce) {
    // Fans from a point inside a rectangle out to its corners and to points
    // along its sides: the rectangle's pixels exactly once, nothing outside.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> inside(3.0f, 17.0f);
    for (int n = 0; n < 20; ++n) {
        const float x0 = 1.25f + 0.37f * static_cast<float>(n % 3), y0 = 2.0f, x1 = 18.5f,
                    y1 = 17.0f + 0.5f * static_cast<float>(n % 2);
        const Vec2 centre{inside(random), inside(random)};
        std::vector<Vec2> rim;
        for (int i = 0; i < 6; ++i) rim.push_back({x0 + (x1 - x0) * static_cast<float>(i) / 6.0f, y0});
        for (int i = 0; i < 6; ++i) rim.push_back({x1, y0 + (y1 - y0) * static_cast<float>(i) / 6.0f});
        for (int i = 0; i < 6; ++i) rim.push_back({x1 - (x1 - x0) * static_cast<float>(i) / 6.0f, y1});
        for (int i = 0; i < 6; ++i) rim.push_back({x0, y1 - (y1 - y0) * static_cast<float>(i) / 6.0f});
        std::vector<std::array<Vec2, 3>> fan;
        for (std::size_t i = 0; i < rim.size(); ++i) fan.push_back({centre, rim[i], rim[(i + 1) % rim.size()]});
        const std::vector<int> counts = CoverCounts(20, 20, fan);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const int expected = cx >= x0 && cx < x1 && cy >= y0 && cy < y1 ? 1 : 0;
                ASSERT_EQ(counts[static_cast<std::size_t>(y * 20 + x)], expected)
                    << "fan " << n << " pixel " << x << "," << y;
            }
        }
    }
}

struct QuadCase {
    const char* name;
    float x0, y0, x1, y1;
    std::array<int, 6> indices;    // corners 0 top left, 1 top right, 2 bottom right, 3 bottom left
    int left, top, right, bottom;  // pixels covered, right and bottom exclusive
};

class QuadFill : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadFill, FillsExactlyItsRectangle) {
    const QuadCase& c = GetParam();
    Canvas canvas(12, 12);
    const std::array<Vertex, 4> quad{Vertex{{c.x0, c.y0}, kWhite}, Vertex{{c.x1, c.y0}, kWhite},
                                     Vertex{{c.x1, c.y1}, kWhite}, Vertex{{c.x0, c.y1}, kWhite}};
    canvas.Draw(quad, c.indices);
    EXPECT_EQ(canvas.raster.Count().rectangles, 1u) << "filled as one rectangle";
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(canvas.At(x, y).r == 255, x >= c.left && x < c.right && y >= c.top && y < c.bottom)
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    SoftwareRasterizer, QuadFill,
    ::testing::Values(QuadCase{"WholePixels", 1, 2, 5, 4, {0, 1, 2, 0, 2, 3}, 1, 2, 5, 4},
                      QuadCase{"OtherDiagonal", 1, 2, 5, 4, {0, 1, 3, 1, 2, 3}, 1, 2, 5, 4},
                      QuadCase{"OtherWinding", 1, 2, 5, 4, {0, 2, 1, 0, 3, 2}, 1, 2, 5, 4},
                      // Edges through centres: left and top in, right and bottom out.
                      QuadCase{"EdgesThroughCentres", 1.5f, 2.5f, 4.5f, 6.5f, {0, 1, 2, 0, 2, 3}, 1, 2, 4, 6},
                      QuadCase{"JustPastCentres", 1.51f, 2.51f, 4.51f, 6.51f, {0, 1, 2, 0, 2, 3}, 2, 3, 5, 7},
                      QuadCase{"NarrowerThanAPixel", 3.6f, 1.0f, 4.4f, 3.0f, {0, 1, 2, 0, 2, 3}, 0, 0, 0, 0},
                      QuadCase{"ClippedByTheImage", -5, -5, 30, 7.2f, {0, 1, 2, 0, 2, 3}, 0, 0, 12, 7}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SoftwareRasterizer, TrianglesThatDoNotMakeARectangleStayTriangles) {
    Canvas canvas(8, 8);
    // The same half twice: drawn twice, not as the whole rectangle.
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, kWhite}, Vertex{{8, 0}, kWhite}, Vertex{{8, 8}, kWhite},
                                     Vertex{{0, 8}, kWhite}};
    canvas.Draw(quad, std::array<int, 6>{0, 1, 2, 2, 1, 0});
    EXPECT_EQ(canvas.raster.Count().rectangles, 0u);
    EXPECT_EQ(Str(canvas.At(6, 1)), Str(kWhite));
    EXPECT_EQ(Str(canvas.At(1, 6)), Str(kBlack));
    // Shared corners that disagree on the colour are two triangles too.
    Canvas mixed(8, 8);
    const std::array<Vertex, 6> split{Vertex{{0, 0}, kRed},   Vertex{{8, 0}, kRed},   Vertex{{8, 8}, kRed},
                                      Vertex{{0, 0}, kWhite}, Vertex{{8, 8}, kWhite}, Vertex{{0, 8}, kWhite}};
    mixed.Draw(split);
    EXPECT_EQ(mixed.raster.Count().rectangles, 0u);
    EXPECT_EQ(Str(mixed.At(6, 1)), Str(kRed));
    EXPECT_EQ(Str(mixed.At(1, 6)), Str(kWhite));
}

bool Near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

TEST(SoftwareRasterizer, GradientsInterpolateAtPixelCentres) {
    // A vertical gradient over 256 rows: row y has the colour at y + 1/2.
    Canvas vertical(4, 256);
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, kBlack}, Vertex{{4, 0}, kBlack}, Vertex{{4, 256}, kWhite},
                                     Vertex{{0, 256}, kWhite}};
    vertical.Draw(quad, std::array<int, 6>{0, 1, 2, 0, 2, 3});
    for (int y : {0, 1, 64, 127, 128, 200, 254, 255}) {
        const auto v = static_cast<uint8_t>(std::lround((y + 0.5) * 255.0 / 256.0));
        EXPECT_TRUE(Near(vertical.At(2, y), {v, v, v, 255}, 1)) << "row " << y;
    }
    // The same as two triangles that are not merged (different order of the
    // halves does not matter) and a horizontal one.
    Canvas horizontal(256, 2);
    const std::array<Vertex, 3> upper{Vertex{{0, 0}, {0, 0, 255, 255}}, Vertex{{256, 0}, {255, 0, 0, 255}},
                                      Vertex{{256, 2}, {255, 0, 0, 255}}};
    const std::array<Vertex, 3> lower{Vertex{{0, 0}, {0, 0, 255, 255}}, Vertex{{256, 2}, {255, 0, 0, 255}},
                                      Vertex{{0, 2}, {0, 0, 255, 255}}};
    horizontal.Draw(upper);
    horizontal.Draw(lower);
    for (int x : {0, 10, 100, 128, 255}) {
        const auto r = static_cast<uint8_t>(std::lround((x + 0.5) * 255.0 / 256.0));
        for (int y : {0, 1})
            EXPECT_TRUE(Near(horizontal.At(x, y), {r, 0, static_cast<uint8_t>(255 - r), 255}, 1)) << x << "," << y;
    }
    // Three colours: barycentric weights at a known centre.
    Canvas three(64, 64);
    const std::array<Vertex, 3> tri{Vertex{{0, 0}, {255, 0, 0, 255}}, Vertex{{64, 0}, {0, 255, 0, 255}},
                                    Vertex{{0, 64}, {0, 0, 255, 255}}};
    three.Draw(tri);
    // Centre (16.5, 8.5): weights of the second and third vertices x / 64 and y / 64.
    const double wg = 16.5 / 64.0, wb = 8.5 / 64.0;
    EXPECT_TRUE(Near(three.At(16, 8),
                     {static_cast<uint8_t>(std::lround(255 * (1 - wg - wb))),
                      static_cast<uint8_t>(std::lround(255 * wg)), static_cast<uint8_t>(std::lround(255 * wb)), 255},
                     1));
    // The pixels next to the vertices keep within the vertex colours.
    EXPECT_TRUE(Near(three.At(0, 0), {255, 0, 0, 255}, 6));
}

struct BlendCase {
    Color destination;
    Color source;
};

class SourceOver : public ::testing::TestWithParam<BlendCase> {};

// "Source over": c = s * a + d * (1 - a), alpha a + da * (1 - a), rounded.
TEST_P(SourceOver, BlendsTranslucentColours) {
    const BlendCase& c = GetParam();
    auto mix = [&](int s, int d) {
        return static_cast<int>(std::lround((s * c.source.a + d * (255 - c.source.a)) / 255.0));
    };
    const Color expected{
        static_cast<uint8_t>(mix(c.source.r, c.destination.r)), static_cast<uint8_t>(mix(c.source.g, c.destination.g)),
        static_cast<uint8_t>(mix(c.source.b, c.destination.b)), static_cast<uint8_t>(mix(255, c.destination.a))};
    // One colour (a fixed blend) and a gradient whose alpha passes through
    // the same value (per-pixel blend) agree.
    Canvas uniform(4, 4);
    uniform.raster.Clear(c.destination);
    uniform.Triangle({0, 0}, {8, 0}, {0, 8}, c.source);
    EXPECT_EQ(Str(uniform.At(1, 1)), Str(expected));

    Canvas gradient(8, 8);
    gradient.raster.Clear(c.destination);
    Color a = c.source, b = c.source;
    a.r = 0;  // differs across the row, so it is blended pixel by pixel
    b.r = static_cast<uint8_t>(2 * c.source.r > 255 ? 255 : 2 * c.source.r);
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, a}, Vertex{{8, 0}, b}, Vertex{{8, 8}, b}, Vertex{{0, 8}, a}};
    gradient.Draw(quad, std::array<int, 6>{0, 1, 2, 0, 2, 3});
    const Color mid = gradient.At(4, 4);
    EXPECT_EQ(mid.g, expected.g);
    EXPECT_EQ(mid.b, expected.b);
    EXPECT_EQ(mid.a, expected.a);
}

INSTANTIATE_TEST_SUITE_P(
    SoftwareRasterizer, SourceOver,
    ::testing::Values(BlendCase{{0, 0, 255, 255}, {255, 0, 0, 128}}, BlendCase{{10, 200, 30, 255}, {250, 40, 90, 1}},
                      BlendCase{{10, 200, 30, 255}, {250, 40, 90, 254}}, BlendCase{{255, 255, 255, 255}, {0, 0, 0, 77}},
                      // Onto a transparent image: alpha builds up.
                      BlendCase{{0, 0, 0, 0}, {100, 150, 200, 128}}, BlendCase{{40, 40, 40, 100}, {100, 150, 200, 200}},
                      // Invisible and opaque.
                      BlendCase{{12, 34, 56, 255}, {200, 200, 200, 0}},
                      BlendCase{{12, 34, 56, 78}, {200, 100, 50, 255}}),
    [](const auto& p) {
        return "Alpha" + testing::NumberName(p.param.source.a) + "Onto" + testing::NumberName(p.param.destination.a);
    });

// A glow: the colour stays, only the alpha fades across the shape. Each
// pixel is "source over" with the alpha at its centre; where that reaches 0
// the pixel keeps its colour exactly.
TEST(SoftwareRasterizer, AlphaOnlyGradientsBlendThePlaneAtEachCentre) {
    const Color under{20, 40, 200, 255};
    for (const bool merged : {true, false}) {
        Canvas canvas(256, 2);
        canvas.raster.Clear(under);
        const Color from{255, 200, 0, 255}, to{255, 200, 0, 0};
        const std::array<Vertex, 4> quad{Vertex{{0, 0}, from}, Vertex{{256, 0}, to}, Vertex{{256, 2}, to},
                                         Vertex{{0, 2}, from}};
        if (merged) {
            canvas.Draw(quad, std::array<int, 6>{0, 1, 2, 0, 2, 3});
        } else {
            // Two triangles in an order that is not taken for a rectangle.
            canvas.Draw(quad, std::array<int, 3>{0, 1, 2});
            canvas.Draw(quad, std::array<int, 3>{2, 3, 0});
        }
        for (int x : {0, 1, 100, 128, 200, 254}) {
            const double a = std::round(255.0 - (x + 0.5) * 255.0 / 256.0);
            auto mix = [&](int s, int d) { return static_cast<uint8_t>(std::lround((s * a + d * (255 - a)) / 255.0)); };
            const Color expected{mix(255, under.r), mix(200, under.g), mix(0, under.b), 255};
            for (int y : {0, 1}) {
                EXPECT_TRUE(Near(canvas.At(x, y), expected, 1))
                    << (merged ? "rectangle " : "triangles ") << x << "," << y << ": " << Str(canvas.At(x, y))
                    << " for " << Str(expected);
            }
        }
        EXPECT_EQ(Str(canvas.At(255, 0)), Str(under)) << (merged ? "rectangle" : "triangles");
    }
}

struct CoverageCase {
    const char* name;
    uint8_t coverage;
    Color color;
    Color destination;
};

class Coverage : public ::testing::TestWithParam<CoverageCase> {};

// Text through its glyphs' coverage: "source over" with the colour's alpha
// times the coverage; no coverage leaves the pixel alone.
TEST_P(Coverage, BlendsTheColourByItsCoverage) {
    const CoverageCase& c = GetParam();
    Canvas canvas(3, 1);
    canvas.raster.Clear(c.destination);
    const std::array<uint8_t, 3> mask{c.coverage, c.coverage, c.coverage};
    canvas.raster.DrawCoverage(0, 0, mask.data(), 3, 1, 3, c.color);
    const double a = std::round(c.coverage * c.color.a / 255.0);
    auto mix = [&](int s, int d) { return static_cast<uint8_t>(std::lround((s * a + d * (255 - a)) / 255.0)); };
    const Color expected{mix(c.color.r, c.destination.r), mix(c.color.g, c.destination.g),
                         mix(c.color.b, c.destination.b), mix(255, c.destination.a)};
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Str(canvas.At(x, 0)), Str(expected)) << "pixel " << x;
}

INSTANTIATE_TEST_SUITE_P(SoftwareRasterizer, Coverage,
                         ::testing::Values(CoverageCase{"Full", 255, {250, 40, 90, 255}, {10, 200, 30, 255}},
                                           CoverageCase{"None", 0, {250, 40, 90, 255}, {10, 200, 30, 77}},
                                           CoverageCase{"Edge", 128, {255, 255, 255, 255}, {0, 0, 0, 255}},
                                           CoverageCase{"FaintEdge", 3, {255, 255, 255, 255}, {93, 64, 55, 255}},
                                           CoverageCase{"TranslucentColour", 255, {0, 0, 0, 128}, {255, 255, 255, 255}},
                                           CoverageCase{"Both", 200, {100, 150, 200, 100}, {40, 40, 40, 100}}),
                         [](const ::testing::TestParamInfo<CoverageCase>& p) { return std::string(p.param.name); });

// The mask's own rows (stride) and placement: cut by the image's edges and
// the clip, never past either.
TEST(SoftwareRasterizer, CoverageKeepsToTheImageAndTheClip) {
    Canvas canvas(6, 4);
    // 3 x 2 values in rows of 4 bytes; the fourth byte of each row is not
    // part of the mask.
    const std::array<uint8_t, 8> mask{255, 0, 255, 255, 255, 255, 0, 255};
    canvas.raster.DrawCoverage(-1, 1, mask.data(), 3, 2, 4, kWhite);
    canvas.raster.DrawCoverage(4, 3, mask.data(), 3, 2, 4, kWhite);
    EXPECT_EQ(canvas.Mask(), Rows({"......", ".X....", "X.....", "....X."}));
    canvas.raster.SetClip({1, 0, 1, 4});
    canvas.raster.DrawCoverage(0, 0, mask.data(), 3, 2, 4, kRed);
    EXPECT_EQ(Str(canvas.At(0, 0)), Str(kBlack));
    EXPECT_EQ(Str(canvas.At(1, 1)), Str(kRed));
    EXPECT_EQ(Str(canvas.At(2, 0)), Str(kBlack));
}

// Copying a kept image by its runs gives the pixels the plain copy gives:
// opaque runs as they are, translucent ones blended (also four at a time),
// the gaps left alone, all of it cut by the clip and the target's edges.
TEST(SoftwareRasterizer, CopiesByRunsAsThePlainCopyDoes) {
    constexpr int kW = 23, kH = 7;
    const PixelLayout layout;
    std::vector<uint32_t> image(static_cast<std::size_t>(kW * kH));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Bands of transparent, opaque and translucent pixels of uneven
            // lengths, so runs start and end anywhere in a group of four.
            const int band = (x + 2 * y) % 11;
            const uint8_t a = band < 2 ? 0 : band < 6 ? 255 : static_cast<uint8_t>(40 + 30 * (band - 6));
            const auto premultiply = [a](int v) { return static_cast<uint8_t>(v * a / 255); };
            image[static_cast<std::size_t>(y * kW + x)] =
                layout.Pack({premultiply(10 * x), premultiply(200 - 20 * y), premultiply(90), a});
        }
    }
    std::vector<SoftwareRasterizer::Run> runs;
    std::vector<uint32_t> rowStarts;
    SoftwareRasterizer::FindRuns(image.data(), kW, kH, kW, layout, runs, rowStarts);
    ASSERT_EQ(rowStarts.size(), static_cast<std::size_t>(kH) + 1);

    const RectI clips[] = {{}, {3, 2, 9, 3}, {0, 0, 30, 1}};
    for (const RectI& clip : clips) {
        for (const int left : {-3, 0, 5}) {
            SCOPED_TRACE(std::to_string(clip.x) + "," + std::to_string(clip.w) + " at " + std::to_string(left));
            Canvas plain(20, 6), byRuns(20, 6);
            for (Canvas* c : {&plain, &byRuns}) {
                c->Triangle({0, 0}, {20, 0}, {0, 6}, Color{120, 60, 200, 255});
                c->raster.SetClip(clip);
            }
            plain.raster.DrawPremultiplied(left, -1, image.data(), kW, kH, kW);
            byRuns.raster.DrawPremultipliedRuns(left, -1, image.data(), kW, kH, kW, runs, rowStarts);
            EXPECT_EQ(byRuns.pixels, plain.pixels);
            EXPECT_EQ(byRuns.raster.Count().pixels, plain.raster.Count().pixels);
        }
    }
    // Rows that do not fit the image draw nothing: too few, or reaching
    // past the runs.
    Canvas canvas(20, 6);
    const std::vector<uint32_t> before = canvas.pixels;
    canvas.raster.DrawPremultipliedRuns(0, 0, image.data(), kW, kH, kW, runs, std::span(rowStarts).first(kH));
    rowStarts[1] = static_cast<uint32_t>(runs.size() + 5);
    canvas.raster.DrawPremultipliedRuns(0, 0, image.data(), kW, kH, kW, runs, rowStarts);
    EXPECT_EQ(canvas.pixels, before);
}

TEST(SoftwareRasterizer, ClipLimitsDrawingUntilRemoved) {
    Canvas canvas(10, 10);
    canvas.raster.SetClip({2, 3, 4, 5});
    canvas.Triangle({-20, -20}, {40, -20}, {-20, 40});
    EXPECT_EQ(canvas.Mask(), Rows({"..........", "..........", "..........", "..XXXX....", "..XXXX....", "..XXXX....",
                                   "..XXXX....", "..XXXX....", "..........", ".........."}));
    // A clip partly outside the image is cut to it; Clear ignores it.
    canvas.raster.SetClip({8, -5, 10, 7});
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, kRed}, Vertex{{10, 0}, kRed}, Vertex{{10, 10}, kRed},
                                     Vertex{{0, 10}, kRed}};
    canvas.Draw(quad, std::array<int, 6>{0, 1, 2, 0, 2, 3});
    EXPECT_EQ(Str(canvas.At(9, 0)), Str(kRed));
    EXPECT_EQ(Str(canvas.At(9, 1)), Str(kRed));
    EXPECT_EQ(Str(canvas.At(9, 2)), Str(kBlack));
    EXPECT_EQ(Str(canvas.At(7, 0)), Str(kBlack));
    canvas.raster.SetClip({});
    canvas.Draw(quad, std::array<int, 6>{0, 1, 2, 0, 2, 3});
    EXPECT_EQ(Str(canvas.At(0, 9)), Str(kRed));
    canvas.raster.SetClip({3, 3, 2, 2});
    canvas.raster.Clear(kWhite);
    EXPECT_EQ(Str(canvas.At(0, 0)), Str(kWhite));
}

TEST(SoftwareRasterizer, BadInputDrawsNothing) {
    const std::array<Vertex, 4> quad{Vertex{{0, 0}, kWhite}, Vertex{{8, 0}, kWhite}, Vertex{{8, 8}, kWhite},
                                     Vertex{{0, 8}, kWhite}};
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    const std::vector<Case> cases{
        {"an index past the vertices", {quad.begin(), quad.end()}, {0, 1, 2, 0, 2, 4}},
        {"a negative index", {quad.begin(), quad.end()}, {0, 1, 2, -1, 2, 3}},
        {"indices not in threes", {quad.begin(), quad.end()}, {0, 1, 2, 0}},
        {"vertices not in threes", {quad.begin(), quad.end()}, {}},
        {"a position that is not a number",
         {Vertex{{0, 0}, kWhite}, Vertex{{nan, 0}, kWhite}, Vertex{{0, 8}, kWhite}},
         {}},
        {"a position far beyond any image",
         {Vertex{{0, 0}, kWhite}, Vertex{{3e9f, 0}, kWhite}, Vertex{{0, 8}, kWhite}},
         {}},
        {"a flat triangle", {Vertex{{0, 0}, kWhite}, Vertex{{4, 4}, kWhite}, Vertex{{8, 8}, kWhite}}, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8);
        canvas.Draw(c.vertices, c.indices);
        EXPECT_EQ(canvas.Mask().find('X'), std::string::npos) << c.what;
    }
    // No target: nothing happens.
    SoftwareRasterizer none;
    none.DrawTriangles(quad, std::array<int, 6>{0, 1, 2, 0, 2, 3});
    none.Clear(kWhite);
}

TEST(SoftwareRasterizer, KeepsToTheLayoutAndThePitch) {
    // Bytes in memory R, G, B, A (little endian) with two spare pixels per row.
    const PixelLayout rgba{0, 8, 16, 24};
    std::vector<uint32_t> memory(6 * 4, 0xDEADBEEFu);
    SoftwareRasterizer raster;
    raster.SetTarget({memory.data(), 4, 4, 6 * 4, rgba});
    raster.Clear({1, 2, 3, 4});
    const std::array<Vertex, 3> tri{Vertex{{0, 0}, {200, 100, 50, 255}}, Vertex{{40, 0}, {200, 100, 50, 255}},
                                    Vertex{{0, 40}, {200, 100, 50, 255}}};
    raster.DrawTriangles(tri, {});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint32_t p = memory[static_cast<std::size_t>(y * 6 + x)];
            if (x < 4) {
                EXPECT_EQ(p, 0xFF3264C8u) << x << "," << y;
            } else {
                EXPECT_EQ(p, 0xDEADBEEFu) << "the spare pixels are not touched";
            }
        }
    }
    // Layouts that are not four different bytes, and pitches too short, are
    // refused.
    EXPECT_FALSE((PixelLayout{0, 8, 8, 24}.Valid()));
    EXPECT_FALSE((PixelLayout{0, 8, 16, 12}.Valid()));
    EXPECT_FALSE((PixelBuffer{memory.data(), 4, 4, 12, rgba}.Valid()));
    raster.SetTarget({memory.data(), 4, 4, 12, rgba});
    raster.Clear({9, 9, 9, 9});
    EXPECT_EQ(memory[0], 0xFF3264C8u);
}

}  // namespace
}  // namespace rf
