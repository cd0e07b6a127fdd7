#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/PictureOfferRecorder.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"

namespace rf {
namespace {

// An IRenderer straight onto a rasteriser's image, for drawing a picture
// the plain way.
class RasterRenderer final : public IRenderer {
public:
    explicit RasterRenderer(SoftwareRasterizer& raster) : _raster(raster) {}
    int OutputWidth() const override { return _raster.Target().width; }
    int OutputHeight() const override { return _raster.Target().height; }
    void Clear(Color color) override { _raster.Clear(color); }
    void DrawTriangles(std::span<const Vertex> v, std::span<const int> i) override { _raster.DrawTriangles(v, i); }
    void DrawText(std::string_view, Vec2, float, Color, TextAlign) override {}
    Vec2 MeasureText(std::string_view, float) override { return {}; }
    void SetClip(RectI rect) override { _raster.SetClip(rect); }

private:
    SoftwareRasterizer& _raster;
};

// A small figure like the yard's: a soft shadow, an opaque body, a
// translucent shine over it, an arm; all within 1.5 units of its origin.
class Figure final : public PictureSource {
public:
    void DrawPicture(Shapes& s) override {
        ++drawn;
        s.Ellipse({0.0f, -0.9f}, 0.8f, 0.15f, Color{0, 0, 0, 60});
        s.RoundRect(-0.5f, -0.9f, 1.0f, 1.6f, 0.5f, Color{255, 213, 79, 255});
        s.Rect(-0.3f, -0.2f, 0.6f, 0.5f, Color{255, 255, 255, 110});
        s.Line({0.3f, 0.0f}, {1.1f, 0.6f}, 0.15f, Color{80, 60, 40, 255});
        s.Circle({0.1f, 0.4f}, 0.2f, Color{144, 164, 174, 200});
    }
    int drawn = 0;
};

constexpr Vec2 kExtent{1.5f, 1.5f};

// An opaque background with colour in every channel, so blending shows.
struct Canvas {
    static constexpr int kSize = 160;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize);
    SoftwareRasterizer raster;
    RasterRenderer renderer{raster};
    Shapes shapes{renderer};

    Canvas() {
        raster.SetTarget({pixels.data(), kSize, kSize, kSize * 4, PixelLayout{}});
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels[static_cast<std::size_t>(y * kSize + x)] = PixelLayout{}.Pack(
                    Color{static_cast<uint8_t>(x * 255 / kSize), static_cast<uint8_t>(y * 255 / kSize),
                          static_cast<uint8_t>((x + y) % 256), 255});
    }
    void DrawPlain(PictureSource& picture, const Affine2& m) {
        shapes.SetTransform(m);
        shapes.SetAlpha(1.0f);
        picture.DrawPicture(shapes);
    }
    // As a renderer keeping pictures does.
    bool DrawKept(PictureCache& cache, uint64_t key, PictureSource& picture, const Affine2& m,
                  KeptPlace place = KeptPlace::WholePixel, Vec2 extent = kExtent) {
        const PictureCache::Image* image = cache.Get(key, m, extent, raster.Target().layout, picture, place);
        if (image == nullptr) return false;
        int x = 0, y = 0;
        PictureCache::Origin(m, place, x, y);
        raster.DrawPremultipliedRuns(x + image->left, y + image->top, image->pixels.data(), image->width, image->height,
                                     image->width, image->runs, image->rowStarts);
        return true;
    }
};

// The largest difference of any channel of any pixel.
int LargestDifference(const Canvas& a, const Canvas& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Color x = PixelLayout{}.Unpack(a.pixels[i]), y = PixelLayout{}.Unpack(b.pixels[i]);
        largest =
            std::max({largest, std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b), std::abs(x.a - y.a)});
    }
    return largest;
}

struct Placement {
    const char* name;
    Affine2 toPixels;  // y down, as the world's map to the screen
};

class KeptPicture : public testing::TestWithParam<Placement> {};

// Copied from the cache, the picture is the one drawing it gives: every
// pixel of it, its soft edges within one step of rounding.
TEST_P(KeptPicture, IsThePictureDrawingGives) {
    const Affine2 m = GetParam().toPixels;
    Figure figure;
    Canvas plain, kept;
    plain.DrawPlain(figure, m);
    PictureCache cache;
    ASSERT_TRUE(kept.DrawKept(cache, 1, figure, m));
    EXPECT_LE(LargestDifference(plain, kept), 1);
    // Again from the image alone.
    Canvas again;
    ASSERT_TRUE(again.DrawKept(cache, 1, figure, m));
    EXPECT_EQ(figure.drawn, 2) << "the second copy rasterises nothing";
    EXPECT_EQ(again.pixels, kept.pixels);
}

INSTANTIATE_TEST_SUITE_P(Placements, KeptPicture,
                         testing::Values(Placement{"Unscaled", Affine2{30, 0, 0, -30, 80, 80}},
                                         Placement{"Large", Affine2{45.5f, 0, 0, -45.5f, 77, 81}},
                                         Placement{"Mirrored", Affine2{-30, 0, 0, -30, 80, 80}},
                                         Placement{"Turned", Affine2::Translation(70, 90) * Affine2::Rotation(30) *
                                                                 Affine2::Scale(33, -33)},
                                         Placement{"AtTheEdge", Affine2{30, 0, 0, -30, 5, 150}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Off a whole pixel the copy is the picture drawn at the nearest one.
TEST(PictureCache, LandsOnTheNearestWholePixel) {
    Figure figure;
    Canvas plain, kept;
    plain.DrawPlain(figure, Affine2{30, 0, 0, -30, 81, 79});
    PictureCache cache;
    ASSERT_TRUE(kept.DrawKept(cache, 1, figure, Affine2{30, 0, 0, -30, 80.6f, 79.4f}));
    EXPECT_LE(LargestDifference(plain, kept), 1);
}

TEST(PictureCache, RasterisesAtMostItsBudgetAFrame) {
    Figure figure;
    Canvas canvas;
    PictureCache cache(PictureCache::kDefaultMaxBytes, 3);
    const Affine2 m{30, 0, 0, -30, 80, 80};
    for (uint64_t key = 1; key <= 3; ++key) EXPECT_TRUE(canvas.DrawKept(cache, key, figure, m));
    EXPECT_FALSE(canvas.DrawKept(cache, 4, figure, m)) << "past the budget the caller draws";
    EXPECT_TRUE(canvas.DrawKept(cache, 1, figure, m)) << "a kept picture still copies";
    cache.NextFrame();
    EXPECT_TRUE(canvas.DrawKept(cache, 4, figure, m));
    EXPECT_EQ(cache.RasterisedCount(), 4u);
}

// What the figure's image at 30 pixels a unit costs a cache.
std::size_t FigureBytes() {
    Figure figure;
    Canvas canvas;
    PictureCache probe;
    canvas.DrawKept(probe, 1, figure, Affine2{30, 0, 0, -30, 80, 80});
    return probe.Bytes();
}

TEST(PictureCache, KeepsToItsBytesDroppingTheLeastRecentlyDrawn) {
    Figure figure;
    Canvas canvas;
    const Affine2 m{30, 0, 0, -30, 80, 80};
    const std::size_t one = FigureBytes();
    ASSERT_GT(one, 0u);
    // Room for about three images.
    PictureCache cache(one * 3 + one / 2, 100);
    for (uint64_t key = 1; key <= 20; ++key) {
        ASSERT_TRUE(canvas.DrawKept(cache, key, figure, m));
        ASSERT_TRUE(canvas.DrawKept(cache, 1, figure, m));  // key 1 stays in use
        cache.NextFrame();
        EXPECT_LE(cache.Bytes(), one * 3 + one / 2);
    }
    EXPECT_EQ(cache.Size(), 3u);
    const uint64_t before = cache.RasterisedCount();
    canvas.DrawKept(cache, 1, figure, m);
    EXPECT_EQ(cache.RasterisedCount(), before) << "the picture drawn every frame was kept";
}

// A still picture is kept at its place within the pixel once it has been
// drawn alike in two frames running; its copy is the picture drawing gives,
// edges and all.
TEST(PictureCache, KeepsAStillPictureAtItsPlaceWithinThePixel) {
    for (const Affine2 m : {Affine2{30, 0, 0, -30, 80.3f, 79.6f}, Affine2{-41.7f, 0, 0, -41.7f, 75.55f, 82.05f},
                            Affine2::Translation(70.9f, 90.2f) * Affine2::Rotation(30) * Affine2::Scale(33, -33)}) {
        SCOPED_TRACE(std::to_string(m.tx) + "," + std::to_string(m.ty));
        Figure figure;
        Canvas plain, kept;
        plain.DrawPlain(figure, m);
        PictureCache cache;
        EXPECT_FALSE(kept.DrawKept(cache, 1, figure, m, KeptPlace::Exact)) << "seen once: the caller draws";
        EXPECT_EQ(figure.drawn, 1);
        cache.NextFrame();
        ASSERT_TRUE(kept.DrawKept(cache, 1, figure, m, KeptPlace::Exact));
        EXPECT_LE(LargestDifference(plain, kept), 1);
        // Elsewhere within the pixel it is another image.
        Affine2 moved = m;
        moved.tx += 0.25f;
        cache.NextFrame();
        EXPECT_FALSE(kept.DrawKept(cache, 1, figure, moved, KeptPlace::Exact));
    }
}

// What changes every frame (a fade, a slide) is never rasterised, and a
// picture of a few large shapes, which draws as fast as it copies, is not
// kept (nor tried again).
TEST(PictureCache, KeepsOnlyStillPicturesWorthKeeping) {
    Figure figure;
    Canvas canvas;
    PictureCache cache;
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_FALSE(canvas.DrawKept(cache, 100 + static_cast<uint64_t>(frame), figure, Affine2{30, 0, 0, -30, 80, 80},
                                     KeptPlace::Exact));
        EXPECT_FALSE(
            canvas.DrawKept(cache, 7, figure, Affine2{30, 0, 0, -30, 60.0f + 0.5f * frame, 80}, KeptPlace::Exact));
        cache.NextFrame();
    }
    EXPECT_EQ(cache.RasterisedCount(), 0u);

    struct Panel final : PictureSource {
        void DrawPicture(Shapes& s) override { s.Rect(-1.0f, -1.0f, 2.0f, 2.0f, Color{40, 90, 200, 255}); }
    } panel;
    const Affine2 m{30, 0, 0, -30, 80, 80};
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(canvas.DrawKept(cache, 1, panel, m, KeptPlace::Exact));
        cache.NextFrame();
    }
    EXPECT_EQ(cache.RasterisedCount(), 1u);
}

// A cache full of pictures in use keeps them: the newcomer is drawn by the
// caller, not rasterised only to throw out what the next frame copies again.
TEST(PictureCache, AFullCacheKeepsThePicturesInUse) {
    Figure figure;
    Canvas canvas;
    const Affine2 m{30, 0, 0, -30, 80, 80};
    PictureCache cache(FigureBytes() * 2 + FigureBytes() / 2, 100);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(canvas.DrawKept(cache, 1, figure, m));
        EXPECT_TRUE(canvas.DrawKept(cache, 2, figure, m));
        EXPECT_FALSE(canvas.DrawKept(cache, 3, figure, m, KeptPlace::Exact));
        cache.NextFrame();
    }
    EXPECT_EQ(cache.RasterisedCount(), 2u);
    EXPECT_EQ(cache.Size(), 2u);
}

// Pictures the cache cannot copy faithfully are left to the caller, and
// not rasterised again every frame.
TEST(PictureCache, LeavesToTheCallerWhatItCannotKeep) {
    struct Overhanging final : PictureSource {
        void DrawPicture(Shapes& s) override { s.Rect(-1.0f, -1.0f, 4.0f, 2.0f, Color{255, 0, 0, 255}); }
    } overhanging;
    struct Empty final : PictureSource {
        void DrawPicture(Shapes&) override {}
    } empty;
    struct WithText final : PictureSource {
        void DrawPicture(Shapes& s) override {
            s.Rect(-1.0f, -1.0f, 2.0f, 2.0f, Color{255, 0, 0, 255});
            s.Renderer().DrawText("7", {0, 0}, 12.0f, Color{0, 0, 0, 255}, TextAlign::Left);
        }
    } withText;
    Figure figure;
    Canvas canvas;
    PictureCache cache;
    const Affine2 m{30, 0, 0, -30, 80, 80};
    EXPECT_FALSE(canvas.DrawKept(cache, 1, overhanging, m)) << "reaches past its extent";
    EXPECT_FALSE(canvas.DrawKept(cache, 2, empty, m));
    EXPECT_FALSE(canvas.DrawKept(cache, 3, withText, m));
    EXPECT_FALSE(canvas.DrawKept(cache, 4, figure, Affine2{300, 0, 0, -300, 80, 80})) << "too large to keep";
    const uint64_t before = cache.RasterisedCount();
    EXPECT_FALSE(canvas.DrawKept(cache, 1, overhanging, m));
    EXPECT_EQ(cache.RasterisedCount(), before);
}

// The key a kept pose goes under must tell apart every picture that looks
// different, and only those: a renderer that keeps nothing records the keys
// (and the figure is drawn the plain way).
using KeyRecorder = test::PictureOfferRecorder;

struct Pose {
    const char* name;
    const char* animation = "walk";
    float time = 0.30f;
    const char* skin = "a";
    float scaleX = 1.0f;
    Vec2 size{40.0f, 50.0f};
    Color tint{255, 255, 255, 255};
    float x = 100.0f;
    // Whether it looks like the first row's figure.
    bool same = false;
};

TEST(KeptPoses, AKeyForEveryPictureThatLooksDifferent) {
    const Pose poses[] = {
        {.name = "base", .same = true},
        {.name = "elsewhere", .x = 250.5f, .same = true},
        {.name = "laterInTheSameStep", .time = 0.34f, .same = true},
        {.name = "nextStep", .time = 0.36f},
        {.name = "otherAnimation", .animation = "work"},
        {.name = "otherSkin", .skin = "b"},
        {.name = "mirrored", .scaleX = -1.0f},
        {.name = "larger", .scaleX = 1.5f},
        {.name = "otherBox", .size = {40.0f, 60.0f}},
        {.name = "tinted", .tint = {255, 200, 200, 255}},
    };
    Scene scene;
    ArtRegistry art;
    art.RegisterAnimated(
        "figure",
        [](Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose&) {
            s.Rect(-size.x / 2, -size.y / 2, size.x, size.y, Color{255, 0, 0, 255});
        },
        0.05f);
    for (const Pose& pose : poses) {
        Node& node = scene.Canvas().CreateChild(pose.name);
        node.SetSize(pose.size);
        node.SetLocalPosition(pose.x, 200.0f);
        node.SetLocalScale({pose.scaleX, std::abs(pose.scaleX)});
        auto& spine = node.AddComponent<SpineAnimation>("figure");
        spine.DefineAnimation("walk", 1.0f);
        spine.DefineAnimation("work", 1.0f);
        spine.SetAnimation(0, pose.animation, true);
        spine.Update(pose.time);
        spine.SetSkin(pose.skin);
        spine.SetColor(pose.tint);
    }
    KeyRecorder renderer;
    SceneRenderer(renderer, &art).Draw(scene);
    ASSERT_EQ(renderer.offers.size(), std::size(poses));
    for (std::size_t i = 0; i < std::size(poses); ++i) {
        SCOPED_TRACE(poses[i].name);
        EXPECT_EQ(renderer.offers[i].key == renderer.offers[0].key, poses[i].same);
        for (std::size_t j = 1; j < i; ++j) {
            if (!poses[i].same && !poses[j].same) {
                EXPECT_NE(renderer.offers[i].key, renderer.offers[j].key) << poses[j].name;
            }
        }
    }
    EXPECT_EQ(renderer.plainDraws, static_cast<int>(std::size(poses))) << "not kept: drawn the plain way";

    // A fading figure is not the kept picture: it is drawn, not copied.
    renderer.offers.clear();
    for (std::size_t i = 0; i < scene.Canvas().ChildCount(); ++i)
        scene.Canvas().Child(i).GetComponent<SpineAnimation>()->SetColor(Color{255, 255, 255, 128});
    SceneRenderer(renderer, &art).Draw(scene);
    EXPECT_TRUE(renderer.offers.empty());
}

struct Still {
    const char* name;
    const char* art = "panel";
    Vec2 size{40.0f, 50.0f};
    Color color{255, 255, 255, 255};
    float scaleX = 1.0f;
    float x = 100.0f;
    bool same = false;
};

// A sprite's picture is kept under a key naming everything it depends on
// but its place (the cache tells places apart itself), and kept exactly.
TEST(KeptStills, AKeyForEveryPictureThatLooksDifferent) {
    const Still stills[] = {
        {.name = "base", .same = true},
        {.name = "elsewhere", .x = 250.5f, .same = true},
        {.name = "otherArt", .art = "badge"},
        {.name = "otherBox", .size = {40.0f, 60.0f}},
        {.name = "tinted", .color = {255, 200, 200, 255}},
        {.name = "translucent", .color = {255, 255, 255, 128}},
        {.name = "mirrored", .scaleX = -1.0f},
        {.name = "larger", .scaleX = 1.5f},
    };
    Scene scene;
    ArtRegistry art;
    const auto box = [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        s.Rect(-size.x / 2, -size.y / 2, size.x, size.y, tint);
    };
    art.Register("panel", box);
    art.Register("badge", box);
    for (const Still& still : stills) {
        Node& node = scene.Canvas().CreateChild(still.name);
        node.SetSize(still.size);
        node.SetLocalPosition(still.x, 200.0f);
        node.SetLocalScale({still.scaleX, std::abs(still.scaleX)});
        node.AddComponent<Sprite>(still.art).SetColor(still.color);
    }
    KeyRecorder renderer;
    SceneRenderer(renderer, &art).Draw(scene);
    ASSERT_EQ(renderer.offers.size(), std::size(stills));
    for (std::size_t i = 0; i < std::size(stills); ++i) {
        SCOPED_TRACE(stills[i].name);
        EXPECT_EQ(renderer.offers[i].place, KeptPlace::Exact);
        EXPECT_EQ(renderer.offers[i].key == renderer.offers[0].key, stills[i].same);
        for (std::size_t j = 1; j < i; ++j) {
            if (!stills[i].same && !stills[j].same) {
                EXPECT_NE(renderer.offers[i].key, renderer.offers[j].key) << stills[j].name;
            }
        }
    }
    EXPECT_EQ(renderer.plainDraws, static_cast<int>(std::size(stills))) << "not kept: drawn the plain way";
}

}  // namespace
}  // namespace rf
