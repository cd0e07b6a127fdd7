/*
 * Checks the geometry that Shapes sends to an IRenderer. Most tests draw into a recording renderer
 * and inspect the batches it kept: vertex positions, colours, vertex counts and summed triangle
 * area. ConvexSlices goes further and rasterises each shape twice, once as Shapes triangulates it
 * and once as a plain fan over the same recorded vertices, then compares the two images pixel by
 * pixel. Drawing has to come before any look at the batches, and a transform or alpha applies to
 * the shapes drawn after it is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SceneTestRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftwareRasterizer.h"

namespace rf {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

class ShapesTest : public ::testing::Test {
protected:
    test::RecordingRenderer renderer;
    // Must stay below renderer: members are initialised in declaration order, and this one is
    // built from it.
    Shapes shapes{renderer};

    // For tests that draw exactly one batch. The result refers into renderer.batches, so fetch it
    // after the last draw call.
    const test::RecordingRenderer::Batch& Only() {
        EXPECT_EQ(renderer.batches.size(), 1u);
        return renderer.batches.back();
    }
};

TEST_F(ShapesTest, RectIsTwoTrianglesOverItsCorners) {
    shapes.Rect(10, 20, 30, 40, kRed);
    const auto& b = Only();
    ASSERT_EQ(b.vertices.size(), 4u);
    ASSERT_EQ(b.indices.size(), 6u);
    EXPECT_FLOAT_EQ(test::RecordingRenderer::Area(b), 1200.0f);
    for (const Vertex& v : b.vertices) {
        // The arguments are x, y, width and height, so the far corner is (10 + 30, 20 + 40) = (40,
        // 60).
        EXPECT_TRUE(v.position.x == 10 || v.position.x == 40);
        EXPECT_TRUE(v.position.y == 20 || v.position.y == 60);
    }
}

TEST_F(ShapesTest, VerticalGradientColoursEachEdge) {
    shapes.GradientRect(0, 0, 10, 10, kRed, kBlue);
    for (const Vertex& v : Only().vertices) {
        const Color want = v.position.y == 0 ? kRed : kBlue;
        EXPECT_EQ(v.color.r, want.r);
        EXPECT_EQ(v.color.b, want.b);
    }
}

TEST_F(ShapesTest, RadialGradientRunsFromCentreToRim) {
    shapes.RadialGradient({50, 50}, 20, 20, kRed, kBlue);
    const auto& b = Only();
    // Vertex 0 is the centre and carries the inner colour. The loop starts at 1 because all the
    // others must lie on the rim, 20 away.
    EXPECT_EQ(b.vertices[0].color.r, 255);
    for (std::size_t i = 1; i < b.vertices.size(); ++i) {
        EXPECT_EQ(b.vertices[i].color.b, 255);
        EXPECT_NEAR(std::hypot(b.vertices[i].position.x - 50, b.vertices[i].position.y - 50), 20.0f, 1e-3f);
    }
}

// Each shape's triangles must cover its area: a missing or doubled triangle
// shows here.
struct AreaCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*draw)(Shapes&);
    float area;
    float tolerance;  // share of the area: round shapes are polygons
};

// Takes WithParamInterface rather than TestWithParam because ShapesTest already derives from Test.
class ShapesAreaTest : public ShapesTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ShapesAreaTest, TrianglesCoverTheShape) {
    GetParam().draw(shapes);
    ASSERT_FALSE(renderer.batches.empty());
    // Summed over all batches, so a shape may be split into several draws without failing here.
    float area = 0;
    for (const auto& b : renderer.batches) {
        area += test::RecordingRenderer::Area(b);
    }
    // The tolerance is relative. For a circle 1% also demands enough rim points: a regular polygon
    // of 26 sides inscribed in it is about 0.97% short, one of 25 sides about 1.05%.
    EXPECT_NEAR(area, GetParam().area, GetParam().area * GetParam().tolerance) << GetParam().name;
}

// The expected areas pin down the conventions. Rounding a corner removes a square less a quarter
// disc, so four corners of radius 20 take (4 - pi) * 400, about 343. A radius of 500 on a 100 x
// 100 box is cut to 50, leaving a disc. The outline straddles its edge, 5 outside and 5 inside:
// 110 * 60 - 90 * 40 = 3000.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapesAreaTest,
    ::testing::Values(AreaCase{"circle",
                               [](Shapes& s) {
                                   s.Circle({0, 0}, 100, kRed);
                               },
                               kPi * 100 * 100, 0.01f},
                      AreaCase{"ellipse",
                               [](Shapes& s) {
                                   s.Ellipse({0, 0}, 100, 50, kRed);
                               },
                               kPi * 100 * 50, 0.01f},
                      AreaCase{"ring",
                               [](Shapes& s) {
                                   s.Ring({0, 0}, 50, 100, kRed);
                               },
                               kPi*(100 * 100 - 50 * 50), 0.01f},
                      AreaCase{"half arc",
                               [](Shapes& s) {
                                   // An inner radius of 0 and a sweep from 0 to 180 degrees give
                                   // half a disc.
                                   s.Arc({0, 0}, 0, 100, 0, 180, kRed);
                               },
                               kPi * 100 * 100 / 2, 0.01f},
                      AreaCase{"round rect", [](Shapes& s) { s.RoundRect(0, 0, 200, 100, 20, kRed); },
                               200 * 100 - (4 - kPi) * 20 * 20, 0.01f},
                      AreaCase{"radius larger than the box", [](Shapes& s) { s.RoundRect(0, 0, 100, 100, 500, kRed); },
                               kPi * 50 * 50, 0.01f},
                      AreaCase{"square polygon",
                               [](Shapes& s) {
                                   const Vec2 p[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
                                   s.Polygon(p, kRed);
                               },
                               100, 1e-5f},
                      AreaCase{"line",
                               [](Shapes& s) {
                                   // The offset (30, 40) has length 50, and the ends add no caps,
                                   // so the area is exactly length times width.
                                   s.Line({0, 0}, {30, 40}, 4, kRed);
                               },
                               50 * 4, 1e-4f},
                      AreaCase{"rect outline", [](Shapes& s) { s.RectOutline(0, 0, 100, 50, 10, kRed); },
                               110 * 60 - 90 * 40, 1e-4f}),
    [](const ::testing::TestParamInfo<AreaCase>& param) {
        // GoogleTest does not accept spaces in parameter names, so "half arc" becomes "half_arc".
        std::string n = param.param.name;
        for (char& c : n) {
            if (c == ' ') c = '_';
        }
        return n;
    });

TEST_F(ShapesTest, DegenerateShapesDrawNothing) {
    shapes.Rect(0, 0, 0, 10, kRed);
    shapes.Circle({0, 0}, 0, kRed);
    // The inner radius exceeds the outer one.
    shapes.Ring({0, 0}, 10, 5, kRed);
    const Vec2 two[] = {{0, 0}, {1, 1}};
    shapes.Polygon(two, kRed);
    shapes.Line({1, 1}, {1, 1}, 3, kRed);
    // Not even an empty batch may reach the renderer.
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(ShapesTest, TransformMapsLocalUnitsToPixels) {
    // Two pixels per unit, y flipped, origin at (100, 200): a y-up art space.
    shapes.SetTransform(Affine2::Translation(100, 200) * Affine2::Scale(2, -2));
    // The right-hand factor applies first: (10, 5) is scaled to (20, -10), then moved to (120,
    // 190). The area grows by 2 * 2, from 50 to 200, although the flip reverses the winding.
    shapes.Rect(0, 0, 10, 5, kRed);
    const auto& b = Only();
    EXPECT_FLOAT_EQ(test::RecordingRenderer::Area(b), 200.0f);
    for (const Vertex& v : b.vertices) {
        EXPECT_TRUE(v.position.x == 100 || v.position.x == 120);
        EXPECT_TRUE(v.position.y == 200 || v.position.y == 190);
    }
}

TEST_F(ShapesTest, AlphaMultipliesEveryColour) {
    shapes.SetAlpha(0.5f);
    shapes.Rect(0, 0, 1, 1, Color{10, 20, 30, 200});
    for (const Vertex& v : Only().vertices) {
        // Only alpha is scaled, 200 * 0.5 = 100. Red stays 10, so the colours are not
        // premultiplied.
        EXPECT_EQ(v.color.a, 100);
        EXPECT_EQ(v.color.r, 10);
    }
}

TEST_F(ShapesTest, RimPointsFollowThePixelRadius) {
    // Pins the results for a tiny and a huge radius, so changing either limit means changing this
    // test.
    EXPECT_EQ(Shapes::SegmentsFor(0.5f), 12);
    EXPECT_EQ(Shapes::SegmentsFor(1e6f), 128);
    EXPECT_GT(Shapes::SegmentsFor(40), Shapes::SegmentsFor(10));
    // The same circle in units drawn twice as large gets more rim points.
    shapes.Circle({0, 0}, 10, kRed);
    shapes.SetTransform(Affine2::Scale(4, 4));
    // Scaled by 4, the radius of 10 units spans 40 pixels, matching the SegmentsFor comparison
    // above.
    shapes.Circle({0, 0}, 10, kRed);
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_GT(renderer.batches[1].vertices.size(), renderer.batches[0].vertices.size());
}

// Round shapes and polygons are cut into slices top to bottom instead of a
// fan; the rasteriser must fill exactly the same pixels once each. A
// translucent colour over black shows a pixel covered twice or missed.
class RasterTarget final : public IRenderer {
public:
    static constexpr int kSize = 96;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, 0xff000000u);
    SoftwareRasterizer raster;

    // The raster draws through a raw pointer into pixels, so the vector must keep its size from
    // here on. The fourth value is the row length in bytes.
    RasterTarget() { raster.SetTarget({pixels.data(), kSize, kSize, kSize * 4, {}}); }
    int OutputWidth() const override { return kSize; }
    int OutputHeight() const override { return kSize; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex> v, std::span<const int> i) override { raster.DrawTriangles(v, i); }
    void DrawText(std::string_view, Vec2, float, Color, TextAlign) override {}
    Vec2 MeasureText(std::string_view, float) override { return {}; }
    void SetClip(RectI) override {}
};

struct SliceCase {
    const char* name;
    void (*draw)(Shapes&);
};

class ConvexSlices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(ConvexSlices, FillTheSamePixelsAsAFan) {
    // The shapes as drawn, and their rims.
    RasterTarget sliced;
    Shapes shapes(sliced);
    // Applied right to left: flip, rotate, move. The odd angle and fractional offset keep edges
    // from lining up with the pixel grid. No shape reaches further than 41.5 from its origin, so
    // all fit in the 96 x 96 image.
    shapes.SetTransform(Affine2::Translation(47.3f, 48.6f) * Affine2::Rotation(23.0f) * Affine2::Scale(1.0f, -1.0f));
    GetParam().draw(shapes);
    test::RecordingRenderer rims;
    Shapes recorded(rims);
    // With the same transform the recorded vertices are the very pixel positions the first pass
    // rasterised.
    recorded.SetTransform(shapes.Transform());
    GetParam().draw(recorded);
    ASSERT_EQ(rims.batches.size(), 1u);

    RasterTarget fanned;
    const auto& rim = rims.batches[0].vertices;
    // A convex polygon of n points splits into n - 2 triangles, so a pentagon needs 9 indices. An
    // extra centre vertex would break this count.
    ASSERT_EQ(rims.batches[0].indices.size(), 3 * (rim.size() - 2)) << "one triangle less than rim points";
    std::vector<int> fan;
    // Relies on the vertices being stored in order around a convex rim. Five points give {0, 1,
    // 2}, {0, 2, 3}, {0, 3, 4}.
    for (int i = 1; i + 1 < static_cast<int>(rim.size()); ++i) fan.insert(fan.end(), {0, i, i + 1});
    // Goes straight to the target, without Shapes, because the positions are already in pixels.
    fanned.DrawTriangles(rim, fan);
    int covered = 0;
    for (std::size_t p = 0; p < sliced.pixels.size(); ++p) {
        ASSERT_EQ(sliced.pixels[p], fanned.pixels[p]) << GetParam().name << " at pixel " << p;
        covered += sliced.pixels[p] != 0xff000000u;
    }
    // Keeps two blank images from passing as equal. The smallest shape, the capsule, covers about
    // 1314 pixels.
    EXPECT_GT(covered, 500) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvexSlices,
    ::testing::Values(SliceCase{"circle",
                                [](Shapes& s) {
                                    // At alpha 128 over black, red ends near 128 when a pixel is
                                    // covered once, near 192 when covered twice, and at 0 when
                                    // missed.
                                    s.Circle({0, 0}, 30, {255, 0, 0, 128});
                                }},
                      SliceCase{"ellipse",
                                [](Shapes& s) {
                                    s.Ellipse({1.5f, 0}, 40, 12.5f, {0, 200, 0, 128});
                                }},
                      SliceCase{"round_rect",
                                [](Shapes& s) {
                                    s.RoundRect(-30, -20, 60, 40, 9, {0, 0, 255, 128});
                                }},
                      SliceCase{"capsule",
                                [](Shapes& s) {
                                    // The radius is half the width, so both ends are full
                                    // semicircles.
                                    s.RoundRect(-10, -35, 20, 70, 10, {255, 255, 0, 128});
                                }},
                      SliceCase{"pentagon",
                                [](Shapes& s) {
                                    // Listed in order around the rim and convex, as the fan
                                    // requires.
                                    const Vec2 p[] = {{0, 40}, {38, 12}, {24, -32}, {-24, -32}, {-38, 12}};
                                    s.Polygon(p, {0, 255, 255, 128});
                                }}),
    [](const ::testing::TestParamInfo<SliceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rf
