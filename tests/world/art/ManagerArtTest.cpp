/*
 * Draws six manager figures into one recorder each, then compares what they offered for keeping.
 * All are drawn before the comparisons start, so that one manager's offer can be set against
 * another's by index. The order of the array therefore matters: the lift pair comes first and the
 * fading one last.
 */
#include "world/art/ManagerArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/PictureOfferRecorder.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/ArtRegistry.h"
#include "world/managers/ManagerPresenter.h"

namespace rf {
namespace {

// One figure to draw. The defaults give an opaque manager without a skin, so an entry spells out
// only what sets it apart.
struct Manager {
    const char* name;
    std::string_view skeleton;
    const char* skin = "";
    float time = 0.1f;
    float alpha = 1.0f;
};

// A manager bobs as one picture: the figure is offered under one key at
// every moment of the bob, moved by it; the three kinds and the line
// managers' ties are different pictures; a fading one is drawn, not kept.
TEST(ManagerArt, OffersTheFigureOnceMovedByItsBob) {
    ArtRegistry art;
    ManagerArt::Register(art);
    const Manager managers[] = {
        {.name = "lift", .skeleton = ManagerPresenter::kLiftManagerSkeleton},
        {.name = "liftLater", .skeleton = ManagerPresenter::kLiftManagerSkeleton, .time = 0.9f},
        {.name = "shop", .skeleton = ManagerPresenter::kShopManagerSkeleton},
        {.name = "line1", .skeleton = ManagerPresenter::kLineManagerSkeleton, .skin = "skin1"},
        {.name = "line2", .skeleton = ManagerPresenter::kLineManagerSkeleton, .skin = "skin2"},
        {.name = "fading", .skeleton = ManagerPresenter::kLiftManagerSkeleton, .alpha = 0.5f},
    };
    // Scales by 100 and turns y over: a figure raised by 0.01 in the picture ends one pixel higher
    // on the screen.
    const Affine2 toPixels{100, 0, 0, -100, 200, 200};
    const Vec2 size{1.3f, 1.7f};
    std::vector<test::PictureOfferRecorder> drawn(std::size(managers));
    for (std::size_t i = 0; i < std::size(managers); ++i) {
        const Manager& m = managers[i];
        const ArtRegistry::DrawAnimated* draw = art.FindAnimated(m.skeleton);
        ASSERT_NE(draw, nullptr) << m.name;
        Shapes shapes(drawn[i]);
        shapes.SetTransform(toPixels);
        shapes.SetAlpha(m.alpha);
        (*draw)(shapes, toPixels, size, Color{255, 255, 255, 255}, m.alpha, ArtPose{"idle", m.time, m.skin});
        EXPECT_GT(drawn[i].plainDraws, 0) << m.name << ": not kept, so drawn";
    }
    // Leaves out the last entry, the fading one. The assert also guards the reads of offers[0]
    // below, which need a list that is not empty.
    for (std::size_t i = 0; i + 1 < std::size(managers); ++i) {
        ASSERT_EQ(drawn[i].offers.size(), 1u) << managers[i].name;
        EXPECT_EQ(drawn[i].offers[0].place, KeptPlace::WholePixel);
    }
    EXPECT_TRUE(drawn.back().offers.empty()) << "a fading manager is not kept";

    const auto& lift = drawn[0].offers[0];
    const auto& later = drawn[1].offers[0];
    EXPECT_EQ(later.key, lift.key);
    // y up in the picture, down on the screen.
    const float bob = (std::sin(0.9f * 3.9f) - std::sin(0.1f * 3.9f)) * 0.025f;
    // sin(3.51) − sin(0.39) is about −0.74, so bob is about −0.0185 and the later picture lies
    // about 1.85 pixels lower.
    EXPECT_NEAR(later.toPixels.ty - lift.toPixels.ty, -100.0f * bob, 1e-3f);
    EXPECT_FLOAT_EQ(later.toPixels.tx, lift.toPixels.tx);
    // The inner loop compares the pairs 3–2, 4–2 and 4–3.
    for (std::size_t i : {2u, 3u, 4u}) {
        EXPECT_NE(drawn[i].offers[0].key, lift.key) << managers[i].name;
        for (std::size_t j = 2; j < i; ++j) EXPECT_NE(drawn[i].offers[0].key, drawn[j].offers[0].key);
    }
}

}  // namespace
}  // namespace rf
