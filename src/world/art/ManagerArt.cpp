/*
 * Draws the manager spots as vector shapes: a desk with a "+" sign for an empty spot, and a minion
 * with tie and hat for a hired one. Register binds the picture names to callbacks; the hired ones
 * go through DrawManager, which adds the bob and first offers the renderer a keyed picture. If the
 * renderer declines, or the shapes are translucent, DrawFigure paints straight into the current
 * transform instead. Both routes end in DrawFigure, so they show the same figure, and nothing is
 * kept here between frames.
 */
#include "world/art/ManagerArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/PictureCache.h"
#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "world/art/LineArt.h"
#include "world/managers/ManagerPresenter.h"

namespace rf::ManagerArt {

namespace {

constexpr std::array<Color, LineArt::kLevels> kTies{{
    {229, 57, 53, 255},
    {30, 136, 229, 255},
    {67, 160, 71, 255},
    {142, 36, 170, 255},
    {255, 112, 67, 255},
    {0, 172, 193, 255},
    {94, 53, 177, 255},
    {216, 27, 96, 255},
    {253, 216, 53, 255},
    {0, 137, 123, 255},
    {109, 76, 65, 255},
    {255, 202, 40, 255},
}};

// Joins the digits of the skin name and skips other characters, so "7" and "skin_7" both give 7. A
// name without digits gives 0, which the clamp raises to 1, and "15" falls back to 12. The result
// minus one is therefore a valid index into kTies.
int SkinNumber(std::string_view skin) {
    int n = 0;
    for (char c : skin) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
    return std::clamp(n, 1, LineArt::kLevels);
}

// A manager: a minion in a suit; `hat` 0 cap, 1 bowler, 2 top hat.
void DrawFigure(Shapes& s, Vec2 size, Color tie, int hat) {
    LineArt::DrawMinion(s, size, {38, 50, 56, 255}, 2, 0.0f, 0.0f);
    // These measures are worked out again from the box because DrawMinion returns none. A 1 by 2
    // box gives r = 0.5, feet at -1, bodyY = -0.325 and top = 0.175.
    const float r = std::min(size.x * 0.5f, size.y * 0.36f);
    const float feet = -size.y * 0.5f;
    const float bodyY = feet + r * 1.35f;
    const std::array<Vec2, 4> tieShape{{{0, bodyY - r * 0.2f},
                                        {r * 0.12f, bodyY - r * 0.45f},
                                        {0, bodyY - r * 0.85f},
                                        {-r * 0.12f, bodyY - r * 0.45f}}};
    s.Polygon(tieShape, tie);
    const float top = bodyY + r * 1.0f;
    const Color hatColor = hat == 0 ? tie : Color{33, 33, 33, 255};
    if (hat == 0) {
        s.Arc({0, top - r * 0.1f}, 0.0f, r * 0.6f, 0.0f, 180.0f, hatColor);
        s.Rect(0.0f, top - r * 0.14f, r * 0.9f, r * 0.1f, hatColor);
    } else {
        const float hh = hat == 2 ? r * 0.8f : r * 0.35f;
        s.Rect(-r * 0.75f, top - r * 0.12f, r * 1.5f, r * 0.1f, hatColor);
        s.RoundRect(-r * 0.45f, top - r * 0.1f, r * 0.9f, hh, r * 0.12f, hatColor);
        // The red band comes after the crown, which would otherwise cover it.
        s.Rect(-r * 0.45f, top, r * 0.9f, r * 0.1f, {229, 57, 53, 255});
    }
}

// The figure without its bob, for a renderer that keeps it.
class Figure final : public PictureSource {
public:
    Figure(Vec2 size, Color tie, int hat) : _size(size), _tie(tie), _hat(hat) {}
    void DrawPicture(Shapes& s) override { DrawFigure(s, _size, _tie, _hat); }

private:
    Vec2 _size;
    Color _tie;
    int _hat;
};

// The manager bobs as a whole: one picture moved up and down, which a
// renderer may keep rasterised and copy to the nearest whole pixel, as a
// crowd's poses are.
void DrawManager(Shapes& s, Vec2 size, Color tie, int hat, float t) {
    const float bob = std::sin(t * 3.9f) * 0.025f;
    const Affine2 saved = s.Transform();
    // The shift is multiplied on the right, so the bob runs along the figure's own axis and scales
    // with it.
    const Affine2 placed = saved * Affine2::Translation(0, bob);
    // The key holds no opacity, so a fading manager has to be drawn directly.
    if (s.Alpha() >= 1.0f) {
        // The key must cover whatever changes the look: tie, hat, box and the transform's linear
        // part. The position is left out on purpose, since with it the bob would make a new key
        // nearly every frame.
        uint64_t key = MixKey(0x6D616E61676572ull, (uint64_t{tie.r} << 16) | (uint64_t{tie.g} << 8) | tie.b);
        key = MixKey(key, static_cast<uint64_t>(hat));
        key = MixKey(key, (FloatBits(size.x) << 32) | FloatBits(size.y));
        key = MixKey(key, (FloatBits(placed.a) << 32) | FloatBits(placed.b));
        key = MixKey(key, (FloatBits(placed.c) << 32) | FloatBits(placed.d));
        Figure figure(size, tie, hat);
        // Half the box again all round, as ArtOffScreen allows for.
        const float grow = std::max(size.x, size.y) * 0.5f;
        // The margin matters for the top hat: in a 2 by 2 box it reaches y = 1.196, above the
        // box's edge at 1. On success the transform has not been touched, so there is nothing to
        // restore.
        if (s.Renderer().DrawPicture(key, placed, {size.x * 0.5f + grow, size.y * 0.5f + grow}, figure)) return;
    }
    s.SetTransform(placed);
    DrawFigure(s, size, tie, hat);
    s.SetTransform(saved);
}

void DrawSpot(Shapes& s, Vec2 size, bool available) {
    const float w = size.x, h = size.y, b = -h * 0.5f;
    // A desk with a chair behind it, and a sign that invites a hire.
    s.Ellipse({0, b + 0.05f}, w * 0.5f, 0.1f, {0, 0, 0, 50});
    s.RoundRect(-w * 0.3f, b + h * 0.25f, w * 0.6f, h * 0.45f, 0.08f,
                available ? Color{121, 85, 72, 255} : Color{97, 97, 97, 255});
    s.RoundRect(-w * 0.5f, b, w, h * 0.32f, 0.06f, available ? Color{161, 136, 127, 255} : Color{117, 117, 117, 255});
    s.RoundRect(-w * 0.45f, b + h * 0.72f, w * 0.9f, h * 0.28f, 0.1f,
                available ? Color{67, 160, 71, 255} : Color{66, 66, 66, 255});
    // A "+" on the sign.
    const Color plus = available ? Color{255, 255, 255, 255} : Color{158, 158, 158, 255};
    s.Rect(-0.04f, b + h * 0.77f, 0.08f, h * 0.18f, plus);
    // The sign's middle is at 0.86h, and both strokes are centred there. Their length follows the
    // box while their thickness stays 0.08.
    s.Rect(-h * 0.09f, b + h * 0.86f - 0.04f, h * 0.18f, 0.08f, plus);
}

}  // namespace

void Register(ArtRegistry& art) {
    art.Register(std::string(ManagerPresenter::kAvailableArt),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawSpot(s, size, true); });
    art.Register(std::string(ManagerPresenter::kUnavailableArt),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawSpot(s, size, false); });
    art.RegisterAnimated(std::string(ManagerPresenter::kLineManagerSkeleton), [](Shapes& s, const Affine2&, Vec2 size,
                                                                                 Color, float, const ArtPose& pose) {
        // The level's colour goes to both tie and cap, as hat 0 takes the tie's colour.
        DrawManager(s, size, kTies[static_cast<std::size_t>(SkinNumber(pose.skin) - 1)], 0, pose.time);
    });
    art.RegisterAnimated(std::string(ManagerPresenter::kLiftManagerSkeleton),
                         [](Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose& pose) {
                             DrawManager(s, size, {30, 136, 229, 255}, 1, pose.time);
                         });
    art.RegisterAnimated(std::string(ManagerPresenter::kShopManagerSkeleton),
                         [](Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose& pose) {
                             DrawManager(s, size, {229, 57, 53, 255}, 2, pose.time);
                         });
}

}  // namespace rf::ManagerArt
