/*
 * Draws the yard's backdrop, the rocket's stages and the working figures out of plain coloured
 * shapes, and registers each drawing under a string name. A picture is a function that gets its
 * box size and draws around the origin with y up, so the bottom edge is at minus half the height.
 * Shapes are laid from back to front, which makes the order of calls part of the picture. Still
 * pictures and minions collect their shapes in an ArtBatch between Begin and End, while the
 * builder draws straight into Shapes. The animated figures keep no state: everything that moves is
 * worked out from the pose's clip name and time.
 */
#include "world/art/YardArt.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "world/art/ArtBatch.h"

namespace rf {

namespace {

using A = std::array<Vec2, 3>;
using Q = std::array<Vec2, 4>;

constexpr float kPi = 3.14159265f;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kInk{55, 42, 38, 255};
constexpr Color kMetal{120, 144, 156, 255};
constexpr Color kMetalDark{69, 90, 100, 255};
constexpr Color kGlass{129, 212, 250, 255};
constexpr Color kGlassDeep{41, 121, 255, 255};
constexpr Color kRedDark{183, 28, 28, 255};
constexpr Color kBlue{30, 136, 229, 255};
constexpr Color kScaffold{255, 152, 0, 255};
constexpr Color kScaffoldDark{230, 111, 0, 255};
constexpr Color kPlank{161, 110, 72, 255};
constexpr Color kMinionShade{249, 168, 37, 255};
constexpr Color kGrassFront{124, 179, 66, 255};
constexpr Color kGrassBack{156, 204, 101, 255};

// Blends each channel linearly and cuts off the fraction: red 85 to 104 at t = 0.5 gives 94.5,
// stored as 94. Keep t within 0 to 1, because a result outside 0 to 255 has no defined conversion
// to uint8_t.
Color Mix(Color a, Color b, float t) {
    auto m = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// ---- Sky -------------------------------------------------------------

void Sky(ArtBatch& s, Vec2 size) {
    const float w = size.x, h = size.y;
    // Deep blue at the top to a warm haze at the horizon.
    s.GradientRect(-w * 0.5f, -h * 0.5f, w, h * 0.55f, Color{255, 236, 200, 255}, YardArt::kSkyHorizon);
    // Starts where the lower gradient stops, at 55% of the height, and with the same horizon
    // colour, so no seam shows.
    s.GradientRect(-w * 0.5f, -h * 0.5f + h * 0.55f, w, h * 0.45f, YardArt::kSkyHorizon, YardArt::kSkyTop);
}

void Sun(ArtBatch& s, Vec2 size) {
    const float r = size.x * 0.5f;
    // Opaque rings and rays rather than a translucent glow: cheaper, and
    // the same on every renderer.
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart. Each is 0.15 radians wide at its foot, with the tip over
        // the middle at 0.075.
        const float a = static_cast<float>(i) * kPi / 6.0f;
        const float b = a + 0.15f;
        const A ray{Vec2{std::cos(a) * r * 0.5f, std::sin(a) * r * 0.5f},
                    Vec2{std::cos(b) * r * 0.5f, std::sin(b) * r * 0.5f},
                    Vec2{std::cos(a + 0.075f) * r * 0.9f, std::sin(a + 0.075f) * r * 0.9f}};
        s.Polygon(ray, Color{255, 241, 164, 255});
    }
    // This disc reaches 0.6r and the rays start at 0.5r, so it hides their flat feet. The smaller
    // discs must follow it, or it would cover them.
    s.Circle({0, 0}, r * 0.6f, Color{255, 248, 200, 255});
    s.Circle({0, 0}, r * 0.5f, Color{255, 213, 79, 255});
    s.Circle({0, 0}, r * 0.44f, Color{255, 235, 59, 255});
    s.Circle({-r * 0.12f, r * 0.12f}, r * 0.2f, Color{255, 249, 196, 255});
}

void Cloud(ArtBatch& s, Vec2 size) {
    const float w = size.x, h = size.y;
    const Color shade{225, 238, 250, 255};
    // The shaded underside goes first and reaches lowest, so a strip of it stays visible below the
    // white domes.
    s.Ellipse({0, -h * 0.18f}, w * 0.5f, h * 0.28f, shade);
    // The puffs take their radii from the height and their places from the width: a wider box
    // spreads them without flattening them.
    s.Dome({-w * 0.22f, -h * 0.12f}, h * 0.3f, h * 0.4f, kWhite);
    s.Dome({w * 0.02f, -h * 0.12f}, h * 0.38f, h * 0.64f, kWhite);
    s.Dome({w * 0.26f, -h * 0.12f}, h * 0.28f, h * 0.36f, kWhite);
    // A low, wide dome that joins the feet of the three puffs into one base.
    s.Dome({0, -h * 0.2f}, w * 0.46f, h * 0.14f, kWhite);
}

// Two rows of rolling hills with a little town and a silo on the far one.
void Hills(ArtBatch& s, Vec2 size) {
    // The layers run from far to near: pale hills, town, green hills, trees. b is the bottom edge
    // on which the domes stand.
    const float w = size.x, h = size.y, b = -h * 0.5f;
    const Color far{144, 202, 249, 255};
    const Color farTop{187, 222, 251, 255};
    // Domes on the box's bottom edge: the ground covers what lies below it.
    s.Dome({-w * 0.32f, b}, w * 0.35f, h * 0.9f, farTop);
    s.Dome({w * 0.28f, b}, w * 0.4f, h * 0.92f, far);
    // A distant factory town.
    const float town = b + h * 0.52f;
    for (int i = 0; i < 6; ++i) {
        const float x = w * 0.05f + static_cast<float>(i) * w * 0.055f;
        // The remainder gives an uneven but fixed skyline: for i = 0 to 5 it is 0, 3, 2, 1, 0, 3,
        // so the heights are 0.12, 0.33, 0.26, 0.19, 0.12 and 0.33 of h.
        const float bh = h * (0.12f + 0.07f * static_cast<float>((i * 7) % 4));
        s.Rect(x, town, w * 0.045f, bh, Color{121, 134, 203, 255});
        s.Rect(x + w * 0.012f, town + bh * 0.55f, w * 0.01f, h * 0.03f, Color{255, 241, 118, 255});
    }
    s.Rect(w * 0.39f, town, w * 0.02f, h * 0.42f, Color{121, 134, 203, 255});
    // The first puff's lower edge is at 0.43h above the town line, just clear of the stack's top
    // at 0.42h. The second is higher, larger, paler and further right, so the smoke seems to
    // drift.
    s.Circle({w * 0.40f, town + h * 0.48f}, h * 0.05f, Color{225, 230, 245, 200});
    s.Circle({w * 0.43f, town + h * 0.56f}, h * 0.07f, Color{225, 230, 245, 160});
    // Near hills.
    s.Dome({-w * 0.1f, b}, w * 0.45f, h * 0.5f, Color{129, 199, 132, 255});
    s.Dome({w * 0.38f, b}, w * 0.3f, h * 0.36f, Color{102, 187, 106, 255});
    s.Dome({-w * 0.45f, b}, w * 0.2f, h * 0.3f, Color{102, 187, 106, 255});
    // Trees on the ridge.
    const float trees[][2] = {{-0.42f, 0.25f}, {-0.36f, 0.28f}, {0.16f, 0.3f}, {0.22f, 0.26f}, {0.46f, 0.2f}};
    for (const auto& t : trees) {
        // The first number is a share of the width from the centre, the second a share of the
        // height from the bottom edge.
        const Vec2 base{w * t[0], b + h * t[1]};
        // The trunk starts 0.05h below the base point so that it is rooted in the hill, and the
        // crown drawn next covers its upper end.
        s.Rect(base.x - w * 0.004f, base.y - h * 0.05f, w * 0.008f, h * 0.08f, Color{121, 85, 72, 255});
        s.Ellipse({base.x, base.y + h * 0.07f}, w * 0.022f, h * 0.11f, Color{56, 142, 60, 255});
    }
}

// The yard's ground from the warehouse roof to the hills: grass in depth, a
// sand path for the delivery men, tufts and flowers, a fence at the back.
void Ground(ArtBatch& s, Vec2 size) {
    // l is the left edge, so -l is the right one. The roof edge, path and fence have fixed sizes
    // in units; only the grass stretches with the height.
    const float w = size.x, h = size.y, b = -h * 0.5f, l = -w * 0.5f;
    s.GradientRect(l, b, w, h, kGrassFront, kGrassBack);
    // The roof's edge under the grass.
    s.GradientRect(l, b, w, 0.14f, Color{93, 64, 55, 255}, Color{121, 85, 72, 255});
    s.Rect(l, b + 0.14f, w, 0.05f, Color{85, 139, 47, 255});
    // The path along the front.
    s.GradientRect(l, b + 0.2f, w, 0.32f, Color{215, 180, 120, 255}, Color{230, 200, 140, 255});
    // Pebbles at a fixed spacing: the last lies 0.4 + 13 * 0.8 = 10.8 units from the left edge
    // whatever the width. i % 3 - 1 shifts them by -0.05, 0 or 0.05 about the path's middle line.
    for (int i = 0; i < 14; ++i) {
        const float x = l + 0.4f + static_cast<float>(i) * 0.8f;
        s.Ellipse({x, b + 0.36f + 0.05f * static_cast<float>(i % 3 - 1)}, 0.09f, 0.03f, Color{190, 150, 95, 255});
    }
    // The fence at the back.
    const float fence = b + h - 0.35f;
    s.Rect(l, fence + 0.12f, w, 0.04f, Color{239, 235, 233, 255});
    s.Rect(l, fence + 0.24f, w, 0.04f, Color{239, 235, 233, 255});
    for (float x = l + 0.2f; x < -l; x += 0.45f) s.Rect(x, fence, 0.06f, 0.34f, Color{250, 250, 250, 255});
    // Tufts and flowers scattered in depth.
    for (int i = 0; i < 26; ++i) {
        // The scatter comes from fixed steps wrapped by fmod, not from random numbers, so each
        // drawing of the ground is the same. With w = 10, tuft 5 is at 10.85 + 0.3 = 11.15,
        // wrapped to 1.15.
        const float x = l + std::fmod(static_cast<float>(i) * 2.17f + 0.3f, w);
        // The band starts above the path, whose top is at 0.52, and ends at 0.62 + h - 1.05 = h -
        // 0.43, below the fence's foot at h - 0.35. It needs h greater than 1.05.
        const float y = b + 0.62f + std::fmod(static_cast<float>(i) * 0.37f, h - 1.05f);
        const Color tuft = Mix(Color{85, 139, 47, 255}, Color{104, 159, 56, 255}, static_cast<float>(i % 3) * 0.5f);
        const A blade{Vec2{x - 0.07f, y}, Vec2{x + 0.07f, y}, Vec2{x + 0.01f, y + 0.14f}};
        s.Polygon(blade, tuft);
        // Every fourth tuft gets a flower: white for 0, 8, 16 and 24, coral for 4, 12 and 20.
        if (i % 4 == 0) {
            const Color petal = i % 8 == 0 ? Color{255, 255, 255, 255} : Color{255, 138, 128, 255};
            s.Circle({x + 0.12f, y + 0.06f}, 0.045f, petal);
            s.Circle({x + 0.12f, y + 0.06f}, 0.018f, Color{255, 235, 59, 255});
        }
    }
}

// ---- Rocket ----------------------------------------------------------

void Pad(ArtBatch& s, Vec2 size) {
    const float w = size.x, h = size.y;
    s.Ellipse({0, -h * 0.45f}, w * 0.55f, h * 0.3f, Color{0, 0, 0, 45});
    s.RoundRect(-w * 0.5f, -h * 0.5f, w, h * 0.7f, h * 0.15f, kMetal);
    // A lighter strip over the slab's top 0.2h. Its square ends also cover the slab's rounded
    // upper corners.
    s.Rect(-w * 0.5f, -h * 0.5f + h * 0.5f, w, h * 0.2f, Color{144, 164, 174, 255});
    // Hazard stripes along the front.
    for (int i = 0; i < 9; ++i) {
        // Each stripe is 0.05w wide in steps of 0.1w, so gaps and stripes are equal. The top edge
        // is moved 0.03w to the right for the slant.
        const float x = -w * 0.45f + static_cast<float>(i) * w * 0.1f;
        const Q stripe{Vec2{x, -h * 0.4f}, Vec2{x + w * 0.05f, -h * 0.4f}, Vec2{x + w * 0.08f, -h * 0.12f},
                       Vec2{x + w * 0.03f, -h * 0.12f}};
        s.Polygon(stripe, Color{255, 202, 40, 255});
    }
    s.Rect(-w * 0.3f, h * 0.2f, w * 0.6f, h * 0.3f, kMetalDark);
}

// The body's shading: a highlight on the left, a shade on the right.
void BodyShade(ArtBatch& s, float halfW, float bottom, float height) {
    // Both strips are translucent, so callers draw them after the body and its markings. Their
    // places are fractions of halfW, which keeps them in line from one stage to the next.
    s.Rect(-halfW + halfW * 0.18f, bottom, halfW * 0.22f, height, Color{255, 255, 255, 150});
    s.Rect(halfW * 0.45f, bottom, halfW * 0.55f, height, Color{144, 164, 174, 70});
}

void Rivets(ArtBatch& s, float halfW, float y) {
    // y is the middle of the seam. The stages pass b + 0.02, which puts the 0.04 high strip
    // exactly on their bottom edge.
    s.Rect(-halfW, y - 0.02f, halfW * 2.0f, 0.04f, Color{176, 190, 197, 255});
    for (int i = 0; i < 5; ++i)
        s.Circle({-halfW * 0.7f + static_cast<float>(i) * halfW * 0.35f, y + 0.07f}, 0.025f, Color{176, 190, 197, 255});
}

// Half the body's width in units. The stage drawings read only size.y and keep their widths fixed,
// so stacked stages meet edge to edge whatever width their boxes have.
constexpr float kBodyHalf = 0.75f;

void StageEngines(ArtBatch& s, Vec2 size) {
    const float h = size.y, b = -h * 0.5f;
    // Nozzles.
    for (float x : {-0.42f, 0.0f, 0.42f}) {
        // The bell narrows upwards from 0.44 to 0.24 wide. Its upper end, at 0.32, lies behind the
        // body, which starts at 0.3 and is drawn later.
        const Q bell{Vec2{x - 0.22f, b}, Vec2{x + 0.22f, b}, Vec2{x + 0.12f, b + 0.32f}, Vec2{x - 0.12f, b + 0.32f}};
        s.Polygon(bell, kMetalDark);
        s.Rect(x - 0.13f, b + 0.26f, 0.26f, 0.08f, kMetal);
    }
    // Fins.
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors the fin by negating x. This also reverses the winding of the points, so
        // Polygon gets both directions here.
        const Q fin{Vec2{side * kBodyHalf, b + 1.05f}, Vec2{side * 1.5f, b + 0.25f}, Vec2{side * 1.5f, b + 0.02f},
                    Vec2{side * kBodyHalf, b + 0.32f}};
        s.Polygon(fin, YardArt::kRocketRed);
        const A edge{Vec2{side * 1.5f, b + 0.25f}, Vec2{side * 1.5f, b + 0.02f}, Vec2{side * 1.2f, b + 0.3f}};
        s.Polygon(edge, kRedDark);
    }
    s.RoundRect(-kBodyHalf, b + 0.3f, kBodyHalf * 2.0f, h - 0.3f, 0.12f, YardArt::kRocketWhite);
    s.Rect(-kBodyHalf, b + 0.3f, kBodyHalf * 2.0f, 0.16f, kMetalDark);
    // Begins at 0.46, where the dark skirt (0.3 + 0.16) ends, so the skirt is left unshaded.
    BodyShade(s, kBodyHalf, b + 0.46f, h - 0.46f);
    // The centre fin, seen edge on.
    s.Rect(-0.06f, b + 0.05f, 0.12f, 0.75f, kRedDark);
}

void StageLower(ArtBatch& s, Vec2 size) {
    const float h = size.y, b = -h * 0.5f;
    s.Rect(-kBodyHalf, b, kBodyHalf * 2.0f, h, YardArt::kRocketWhite);
    s.Rect(-kBodyHalf, b + h * 0.35f, kBodyHalf * 2.0f, h * 0.28f, YardArt::kRocketRed);
    s.Rect(-kBodyHalf, b + h * 0.35f, kBodyHalf * 2.0f, h * 0.05f, kRedDark);
    BodyShade(s, kBodyHalf, b, h);
    Rivets(s, kBodyHalf, b + 0.02f);
}

void StageTank(ArtBatch& s, Vec2 size) {
    const float h = size.y, b = -h * 0.5f;
    s.Rect(-kBodyHalf, b, kBodyHalf * 2.0f, h, YardArt::kRocketWhite);
    // A roundel with a star.
    s.Circle({0, b + h * 0.5f}, 0.36f, kBlue);
    s.Ring({0, b + h * 0.5f}, 0.36f, 0.42f, YardArt::kRocketRed);
    std::array<Vec2, 10> star{};
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, the first pointing straight up. Even ones are the tips at
        // 0.26, odd ones the notches at 0.11.
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? 0.26f : 0.11f;
        star[static_cast<std::size_t>(i)] = {std::cos(a) * r, b + h * 0.5f + std::sin(a) * r};
    }
    // The star as five convex points over a pentagon.
    for (int i = 0; i < 5; ++i) {
        // A tip with the notches on either side. Adding 9 and wrapping at 10 steps back by one
        // without going negative: tip 0 uses corners 0, 1 and 9, tip 4 uses 8, 9 and 7.
        const A tip{star[static_cast<std::size_t>(i * 2)], star[static_cast<std::size_t>((i * 2 + 1) % 10)],
                    star[static_cast<std::size_t>((i * 2 + 9) % 10)]};
        s.Polygon(tip, kWhite);
    }
    // The five notches enclose the middle that the tips leave open.
    const std::array<Vec2, 5> core{star[1], star[3], star[5], star[7], star[9]};
    s.Polygon(core, kWhite);
    BodyShade(s, kBodyHalf, b, h);
    Rivets(s, kBodyHalf, b + 0.02f);
}

void StageWindow(ArtBatch& s, Vec2 size) {
    const float h = size.y, b = -h * 0.5f;
    s.Rect(-kBodyHalf, b, kBodyHalf * 2.0f, h, YardArt::kRocketWhite);
    const Vec2 c{0, b + h * 0.52f};
    s.Circle(c, 0.4f, kMetalDark);
    // Nothing here clips the pilot to the glass; he fits by size. His centre is about 0.13 from
    // the window's and his larger radius is 0.17, together 0.30 against the glass's 0.31.
    s.RadialGradient(c, 0.31f, 0.31f, kGlass, kGlassDeep);
    s.Ellipse({c.x - 0.1f, c.y + 0.1f}, 0.1f, 0.07f, Color{255, 255, 255, 200});
    // A minion pilot peeking out.
    s.Ellipse({c.x + 0.04f, c.y - 0.12f}, 0.17f, 0.16f, YardArt::kMinionYellow);
    s.Circle({c.x + 0.07f, c.y - 0.08f}, 0.07f, kWhite);
    s.Circle({c.x + 0.09f, c.y - 0.08f}, 0.035f, kInk);
    BodyShade(s, kBodyHalf, b, h);
    Rivets(s, kBodyHalf, b + 0.02f);
}

void StageCollar(ArtBatch& s, Vec2 size) {
    const float h = size.y, b = -h * 0.5f;
    // Half the width at the top. It equals the 0.6 with which StageNose starts and which Stroke
    // uses, so these change together.
    const float top = 0.6f;
    const Q body{Vec2{-kBodyHalf, b}, Vec2{kBodyHalf, b}, Vec2{top, b + h}, Vec2{-top, b + h}};
    s.Polygon(body, YardArt::kRocketWhite);
    // The band follows the slanting sides: at 0.2 of the height the half width is 0.75 - 0.15 *
    // 0.2 = 0.72, and at 0.45 it is about 0.68.
    const Q band{Vec2{-0.72f, b + h * 0.2f}, Vec2{0.72f, b + h * 0.2f}, Vec2{0.68f, b + h * 0.45f},
                 Vec2{-0.68f, b + h * 0.45f}};
    s.Polygon(band, kBlue);
    for (float x : {-0.35f, 0.0f, 0.35f}) s.Circle({x, b + h * 0.72f}, 0.07f, kMetalDark);
    // BodyShade draws upright strips only, so the highlight is a slanted shape here. Its foot,
    // from -0.61 to -0.45, meets the highlight of the stage below.
    const Q light{Vec2{-kBodyHalf + 0.14f, b}, Vec2{-kBodyHalf + 0.3f, b}, Vec2{-top + 0.28f, b + h},
                  Vec2{-top + 0.13f, b + h}};
    s.Polygon(light, Color{255, 255, 255, 150});
    Rivets(s, kBodyHalf, b + 0.02f);
}

void StageNose(ArtBatch& s, Vec2 size) {
    const float h = size.y, b = -h * 0.5f;
    // An ogive out of a few trapezoids.
    constexpr int kSlices = 6;
    // Each slice's top width becomes the next one's bottom width, so the slices join without
    // steps.
    float prevW = 0.6f;
    for (int i = 0; i < kSlices; ++i) {
        const float t1 = static_cast<float>(i + 1) / kSlices;
        // An ellipse's curve: half widths of about 0.59 at t1 = 1/6, 0.52 at 1/2 and 0.085 at 1.
        // The factor 0.98 keeps the tip from closing to a point, leaving a small flat top for the
        // antenna.
        const float w1 = 0.6f * std::sqrt(1.0f - t1 * t1 * 0.98f);
        // The slices stop 0.3 below the box's top, which leaves room for the antenna and beacon.
        const float y0 = b + (h - 0.3f) * static_cast<float>(i) / kSlices;
        const float y1 = b + (h - 0.3f) * t1;
        const Q slice{Vec2{-prevW, y0}, Vec2{prevW, y0}, Vec2{w1, y1}, Vec2{-w1, y1}};
        s.Polygon(slice, YardArt::kRocketRed);
        const Q shine{Vec2{-prevW * 0.7f, y0}, Vec2{-prevW * 0.45f, y0}, Vec2{-w1 * 0.45f, y1}, Vec2{-w1 * 0.7f, y1}};
        s.Polygon(shine, Color{255, 138, 128, 200});
        prevW = w1;
    }
    s.Rect(-0.6f, b, 1.2f, 0.08f, kRedDark);
    // Antenna with a beacon.
    s.Rect(-0.025f, b + h - 0.42f, 0.05f, 0.34f, kMetalDark);
    s.Circle({0, b + h - 0.06f}, 0.07f, Color{255, 235, 59, 255});
}

// The blueprint outline of the whole rocket, dashed.
void Stroke(ArtBatch& s, Vec2 size) {
    const float b = -size.y * 0.5f;
    const Color line{21, 101, 192, 200};
    // The outline repeats numbers of the stage drawings: the fin corners of StageEngines and the
    // 0.6 foot of StageNose. A change of shape there has to be copied here. Index 5 is the sixth
    // stage, the nose.
    const float noseBase = YardArt::kStages[5].bottom;
    const std::array<Vec2, 12> outline{
        Vec2{-kBodyHalf, b + 0.3f},
        Vec2{-1.5f, b + 0.02f},
        Vec2{-1.5f, b + 0.25f},
        Vec2{-kBodyHalf, b + 1.05f},
        Vec2{-kBodyHalf, b + YardArt::kStages[4].bottom},
        Vec2{-0.6f, b + noseBase},
        Vec2{0.0f, b + YardArt::kRocketHeight - 0.3f},
        Vec2{0.6f, b + noseBase},
        Vec2{kBodyHalf, b + YardArt::kStages[4].bottom},
        Vec2{kBodyHalf, b + 1.05f},
        Vec2{1.5f, b + 0.25f},
        Vec2{1.5f, b + 0.02f},
    };
    // A faint ghost of the finished body behind the dashes.
    const Color ghost{227, 242, 253, 60};
    // The rectangle and the top polygon share only the edge at the collar's bottom. An overlap
    // would show as a darker band, since the ghost is translucent.
    s.Rect(-kBodyHalf, b + 0.3f, kBodyHalf * 2.0f, YardArt::kStages[4].bottom - 0.3f, ghost);
    const std::array<Vec2, 5> top{Vec2{-kBodyHalf, b + YardArt::kStages[4].bottom},
                                  Vec2{kBodyHalf, b + YardArt::kStages[4].bottom}, Vec2{0.6f, b + noseBase},
                                  Vec2{0.0f, b + YardArt::kRocketHeight - 0.3f}, Vec2{-0.6f, b + noseBase}};
    s.Polygon(top, ghost);
    constexpr float kDash = 0.22f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const float dx = q.x - p.x, dy = q.y - p.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // One dash and one gap take 0.44. An edge of length 1 gets 2 + 1 = 3 dashes, starting at
        // 0, 0.44 and 0.88.
        const int dashes = static_cast<int>(len / (kDash * 2.0f)) + 1;
        for (int d = 0; d < dashes; ++d) {
            const float t0 = static_cast<float>(d) * kDash * 2.0f / len;
            // Cuts the last dash at the corner: the one from 0.88 stops at 1 instead of 1.1. Two
            // equal neighbouring points would make len zero and break the division.
            const float t1 = std::fmin(t0 + kDash / len, 1.0f);
            s.Line({p.x + dx * t0, p.y + dy * t0}, {p.x + dx * t1, p.y + dy * t1}, 0.07f, line);
        }
    }
}

// One section of scaffolding: two poles, cross bracing and a plank on top.
void Scaffold(ArtBatch& s, Vec2 size) {
    const float w = size.x, h = size.y, b = -h * 0.5f;
    // Centre lines of the outer poles. With a pole 0.1 wide, the inset of 0.08 leaves 0.03 to the
    // box's side.
    const float x0 = -w * 0.5f + 0.08f, x1 = w * 0.5f - 0.08f;
    for (float x : {x0, x1}) s.Rect(x - 0.05f, b, 0.1f, h, kScaffold);
    for (float x : {x0 + 0.35f, x1 - 0.35f}) s.Rect(x - 0.035f, b, 0.07f, h, kScaffoldDark);
    // Bracing between the outer and inner poles on each side.
    for (float side : {-1.0f, 1.0f}) {
        // The inner pole stands 0.35 towards the middle on either side, and nothing but the plank
        // crosses the space between the two inner poles.
        const float outer = side < 0 ? x0 : x1, inner = side < 0 ? x0 + 0.35f : x1 - 0.35f;
        s.Line({outer, b + 0.05f}, {inner, b + h - 0.1f}, 0.045f, kScaffoldDark);
        s.Line({inner, b + 0.05f}, {outer, b + h - 0.1f}, 0.045f, kScaffoldDark);
    }
    // Drawn last, so it covers the pole tops. The braces end at its underside.
    s.Rect(-w * 0.5f, b + h - 0.1f, w, 0.1f, kPlank);
    s.Rect(-w * 0.5f, b + h - 0.1f, w, 0.03f, Color{121, 85, 72, 255});
}

// ---- Characters ------------------------------------------------------

struct Skin {
    Color overalls;
    // Number of lenses: Minion draws one large lens for 1 and small ones otherwise, with places
    // for two.
    int goggles;
    // Without the hat, Minion draws two hairs instead.
    bool hardHat;
};

constexpr std::array<Skin, 3> kSkins{{
    {Color{21, 101, 192, 255}, 1, false},
    {Color{67, 160, 71, 255}, 2, false},
    {Color{94, 53, 177, 255}, 1, true},
}};

// Turns the fifth character into an index into kSkins, so "skin2_walk" gives 1. The length test
// guards the read, and a name without 1 to 3 there falls back to skin 0. A new skin needs both a
// row in kSkins and a wider range here.
int SkinOf(std::string_view animation) {
    // "skin<n>_walk" / "skin<n>_work".
    if (animation.size() > 4 && animation[4] >= '1' && animation[4] <= '3') return animation[4] - '1';
    return 0;
}

// A round yellow worker facing right, feet on the box's bottom edge. A yard
// holds up to 150 of them, so every shape counts: few, mostly opaque, little
// overdraw.
void Minion(Shapes& shapes, const Affine2& toPixels, Vec2 size, Color, float alpha, const ArtPose& pose) {
    // One draw call for the whole minion.
    static ArtBatch batch;
    // The batch is static and so shared by all minions: one must be finished with End before the
    // next calls Begin, and calls must not run in parallel.
    ArtBatch& s = batch;
    s.Begin(toPixels, alpha);
    const float w = size.x, h = size.y, feet = -h * 0.5f;
    const Skin& skin = kSkins[static_cast<std::size_t>(SkinOf(pose.animation))];
    const bool working = pose.animation.ends_with("_work");
    // A full cycle is 0.6 s at work and 0.5 s on the walk; 0.125 s into the walk the phase is a
    // quarter turn and the sine is 1.
    const float phase = pose.time * 2.0f * kPi / (working ? 0.6f : 0.5f);
    // The absolute value lifts the body twice in each cycle, once per step, and never below its
    // resting height.
    const float bob = working ? 0.0f : std::fabs(std::sin(phase)) * h * 0.05f;
    const float stride = working ? 0.0f : std::sin(phase) * w * 0.14f;

    s.Ellipse({0, feet + h * 0.01f}, w * 0.4f, h * 0.05f, Color{0, 0, 0, 50}, 8);
    // Legs and shoes.
    for (float side : {-1.0f, 1.0f}) {
        // The stride has the same size as the legs' rest distance, 0.14w, so each leg swings
        // between the middle and 0.28w and the two never cross.
        const float x = side * w * 0.14f + side * stride;
        // The leg grows with the bob, so it still reaches into the raised body while the shoe
        // stays on the ground.
        s.Rect(x - w * 0.07f, feet + h * 0.05f, w * 0.14f, h * 0.14f + bob, skin.overalls);
        s.Rect(x - w * 0.08f, feet, w * 0.22f, h * 0.07f, kInk);
    }
    // Everything above the legs is placed from y0 and therefore rises and falls with the bob.
    const float y0 = feet + h * 0.15f + bob;
    const float bodyH = h * 0.7f, bodyW = w * 0.78f;
    s.RoundRect(-bodyW * 0.5f, y0, bodyW, bodyH, bodyW * 0.5f, YardArt::kMinionYellow);
    // Overalls: the trousers' round bottom and the bib.
    s.RoundRect(-bodyW * 0.5f, y0, bodyW, bodyH * 0.36f, bodyW * 0.3f, skin.overalls);
    s.Rect(-bodyW * 0.3f, y0 + bodyH * 0.2f, bodyW * 0.6f, bodyH * 0.2f, skin.overalls);
    // Goggle strap and goggles, looking right.
    const float eyeY = y0 + bodyH * 0.66f;
    s.Rect(-bodyW * 0.5f, eyeY - h * 0.03f, bodyW, h * 0.06f, Color{55, 71, 79, 255});
    const float eyeR = skin.goggles == 1 ? w * 0.17f : w * 0.12f;
    for (int g = 0; g < skin.goggles; ++g) {
        // Two lenses stand 0.25w apart with radii of 0.12w, so their rims just miss each other.
        const float x = skin.goggles == 1 ? w * 0.05f : (g == 0 ? -w * 0.08f : w * 0.17f);
        s.Circle({x, eyeY}, eyeR, Color{144, 164, 174, 255}, 10);
        s.Circle({x, eyeY}, eyeR * 0.72f, kWhite, 10);
        s.Circle({x + eyeR * 0.3f, eyeY}, eyeR * 0.32f, Color{93, 64, 55, 255}, 6);
    }
    // A grin.
    s.Arc({w * 0.08f, y0 + bodyH * 0.44f}, w * 0.07f, w * 0.1f, 200.0f, 340.0f, kInk, 4);
    if (skin.hardHat) {
        // An inner radius of 0 over 180 degrees makes a filled half disc, the hat's crown.
        s.Arc({0, y0 + bodyH - bodyW * 0.2f}, 0.0f, bodyW * 0.5f, 0.0f, 180.0f, Color{255, 143, 0, 255}, 6);
        s.Rect(-bodyW * 0.58f, y0 + bodyH - bodyW * 0.22f, bodyW * 1.16f, h * 0.04f, Color{255, 111, 0, 255});
    } else {
        for (float x : {-0.05f, 0.05f})
            s.Line({x * w, y0 + bodyH - h * 0.01f}, {x * 1.8f * w, y0 + bodyH + h * 0.06f}, w * 0.025f, kInk);
    }
    // The arm in front: swings while walking, hammers while working.
    const Vec2 shoulder{w * 0.18f, y0 + bodyH * 0.38f};
    if (working) {
        // Maps the sine to 0 to 1, so the arm swings between -40 and 70 degrees, passing 15
        // degrees when the phase is 0.
        const float swing = 0.5f + 0.5f * std::sin(phase);
        const float a = (-40.0f + 110.0f * swing) * kPi / 180.0f;
        const Vec2 hand{shoulder.x + std::cos(a) * w * 0.3f, shoulder.y + std::sin(a) * w * 0.3f};
        s.Line(shoulder, hand, w * 0.1f, kMinionShade);
        const Vec2 head{hand.x + std::cos(a) * w * 0.2f, hand.y + std::sin(a) * w * 0.2f};
        s.Line(hand, head, w * 0.05f, Color{141, 110, 99, 255});
        // The arm's direction turned by 90 degrees: the hammer's head stays square to its handle
        // at any angle.
        const float px = -std::sin(a) * w * 0.1f, py = std::cos(a) * w * 0.1f;
        s.Line({head.x - px, head.y - py}, {head.x + px, head.y + py}, w * 0.1f, kMetalDark);
    } else {
        // The arm hangs straight down at -90 degrees and swings 30 degrees to either side.
        const float a = (-90.0f + std::sin(phase) * 30.0f) * kPi / 180.0f;
        s.Line(shoulder, {shoulder.x + std::cos(a) * w * 0.26f, shoulder.y + std::sin(a) * w * 0.26f}, w * 0.1f,
               kMinionShade);
    }
    s.End(shapes.Renderer());
}

// The rocket builder: a tall foreman in a white hard hat with a bag of cash;
// throwing, he flings coins up in an arc.
void Builder(Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose& pose) {
    const float w = size.x, h = size.y, feet = -h * 0.5f;
    const bool throwing = pose.animation == "throwMoney";
    // Progress of the throw, from 0 to 1 in 0.9 s. The clamp holds the last pose if the clip's
    // time runs on.
    const float t = throwing ? std::fmin(pose.time / 0.9f, 1.0f) : 0.0f;
    // The breath changes only the body's height, so the feet stay put while goggles, hat and arm,
    // all placed from bodyH, move with it.
    const float breathe = throwing ? 0.0f : std::sin(pose.time * 2.0f * kPi / 1.6f) * h * 0.012f;

    s.Ellipse({0, feet + h * 0.01f}, w * 0.42f, h * 0.045f, Color{0, 0, 0, 55});
    for (float side : {-1.0f, 1.0f}) {
        s.Rect(side * w * 0.13f - w * 0.07f, feet + h * 0.04f, w * 0.14f, h * 0.12f, Color{66, 66, 66, 255});
        s.RoundRect(side * w * 0.13f - w * 0.09f, feet, w * 0.22f, h * 0.06f, h * 0.02f, kInk);
    }
    const float y0 = feet + h * 0.14f;
    const float bodyW = w * 0.66f, bodyH = h * 0.66f + breathe;
    s.RoundRect(-bodyW * 0.5f, y0, bodyW, bodyH, bodyW * 0.5f, kMinionShade);
    // A slightly smaller body over the darker one leaves a shaded rim of 0.02w on the left, 0.03w
    // on the right and 0.015h at the bottom.
    s.RoundRect(-bodyW * 0.5f + w * 0.02f, y0 + h * 0.015f, bodyW - w * 0.05f, bodyH - h * 0.015f, bodyW * 0.46f,
                YardArt::kMinionYellow);
    // Hi-vis vest.
    s.RoundRect(-bodyW * 0.5f, y0, bodyW, bodyH * 0.45f, bodyW * 0.3f, Color{255, 112, 67, 255});
    s.Rect(-bodyW * 0.5f, y0 + bodyH * 0.2f, bodyW, h * 0.025f, Color{238, 238, 238, 255});
    // Two goggles and a moustache.
    const float eyeY = y0 + bodyH * 0.7f;
    s.Rect(-bodyW * 0.5f, eyeY - h * 0.02f, bodyW, h * 0.04f, Color{55, 71, 79, 255});
    for (float x : {-w * 0.09f, w * 0.12f}) {
        s.Circle({x, eyeY}, w * 0.1f, Color{144, 164, 174, 255});
        s.Circle({x, eyeY}, w * 0.075f, kWhite);
        s.Circle({x + w * 0.025f, eyeY}, w * 0.035f, Color{93, 64, 55, 255});
    }
    s.Ellipse({w * 0.02f, y0 + bodyH * 0.53f}, w * 0.12f, h * 0.022f, Color{121, 85, 72, 255});
    // White hard hat.
    s.Arc({0, y0 + bodyH - bodyW * 0.16f}, 0.0f, bodyW * 0.5f, 0.0f, 180.0f, kWhite);
    s.Rect(-bodyW * 0.6f, y0 + bodyH - bodyW * 0.18f, bodyW * 1.2f, h * 0.03f, Color{224, 224, 224, 255});
    // The throwing arm and the bag in the other hand.
    const Vec2 shoulder{w * 0.2f, y0 + bodyH * 0.45f};
    // The arm goes up in the first half of the throw, quick at first and then easing, and stays
    // up. At t = 0.25 the raise is about 0.71, which gives an angle of about 36 degrees; it ends
    // at 80.
    const float raise = throwing ? std::sin(std::fmin(t * 2.0f, 1.0f) * kPi * 0.5f) : 0.0f;
    const float a = (-70.0f + 150.0f * raise) * kPi / 180.0f;
    const Vec2 hand{shoulder.x + std::cos(a) * w * 0.32f, shoulder.y + std::sin(a) * w * 0.32f};
    s.Line(shoulder, hand, w * 0.09f, kMinionShade);
    s.Circle(hand, w * 0.05f, YardArt::kMinionYellow);
    s.Ellipse({-w * 0.32f, y0 + bodyH * 0.2f}, w * 0.13f, h * 0.08f, Color{141, 110, 99, 255});
    s.Circle({-w * 0.32f, y0 + bodyH * 0.21f}, w * 0.05f, YardArt::kGold);
    if (throwing && t > 0.15f) {
        // Coins fly up from the hand and tumble.
        for (int i = 0; i < 6; ++i) {
            // Each coin starts 0.04 after the one before it: coin 0 at t = 0.15, coin 5 at 0.35.
            // Until then its own time is not positive and it is skipped.
            const float ct = t - 0.15f - static_cast<float>(i) * 0.04f;
            if (ct <= 0.0f) continue;
            // Spreads the coins evenly to both sides, from -0.7w to 0.7w per unit of t.
            const float vx = (static_cast<float>(i) - 2.5f) * w * 0.28f;
            const float x = hand.x + vx * ct;
            // A parabola that peaks about 0.46h above the hand at ct = 0.57. The first coin ends
            // at ct = 0.85, still 0.35h up, so no coin falls back to the hand.
            const float y = hand.y + h * (1.6f * ct - 1.4f * ct * ct);
            // Narrowing the ellipse looks like a spinning coin. The width stays between 0.4 and 1
            // of full size, so it never vanishes, and adding i puts the coins out of step.
            const float squash = 0.4f + 0.6f * std::fabs(std::cos(ct * 18.0f + static_cast<float>(i)));
            s.Ellipse({x, y}, w * 0.07f * squash, w * 0.07f, Color{255, 160, 0, 255});
            s.Ellipse({x, y}, w * 0.05f * squash, w * 0.05f, YardArt::kGold);
        }
    }
}

// Draws a still picture in one call.
template <void (*Picture)(ArtBatch&, Vec2)>
void Batched(Shapes& shapes, const Affine2& toPixels, Vec2 size, Color, float alpha) {
    // The picture is a template argument, so each one gets its own function and its own static
    // batch. The tint colour is ignored; only alpha is passed on.
    static ArtBatch batch;
    batch.Begin(toPixels, alpha);
    Picture(batch, size);
    batch.End(shapes.Renderer());
}

}  // namespace

void YardArt::Register(ArtRegistry& art) {
    // The strings are the keys under which the pictures are registered, so renaming one means
    // changing whoever asks for it.
    art.Register("yard_sky", Batched<Sky>);
    art.Register("yard_sun", Batched<Sun>);
    art.Register("yard_cloud", Batched<Cloud>);
    art.Register("yard_hills", Batched<Hills>);
    art.Register("yard_ground", Batched<Ground>);
    art.Register("rocket_pad", Batched<Pad>);
    art.Register("rocket_stroke", Batched<Stroke>);
    art.Register("rocket_scaffold", Batched<Scaffold>);
    // Stage numbers count from 1 while YardArt::kStages counts from 0: stage 5, the collar, is
    // kStages[4] in Stroke.
    art.Register("rocket_stage_1", Batched<StageEngines>);
    art.Register("rocket_stage_2", Batched<StageLower>);
    art.Register("rocket_stage_3", Batched<StageTank>);
    art.Register("rocket_stage_4", Batched<StageWindow>);
    art.Register("rocket_stage_5", Batched<StageCollar>);
    art.Register("rocket_stage_6", Batched<StageNose>);
    // A yard holds up to 150 of them in a few poses: each pose is kept
    // rasterised, and the walk and the hammering step 64 times a second.
    art.RegisterAnimated("minion", Minion, 1.0f / 64.0f);
    art.RegisterAnimated("rocket_builder", Builder);
}

}  // namespace rf
