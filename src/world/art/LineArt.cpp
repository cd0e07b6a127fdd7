/*
 * Draws the pictures of a production line from plain shapes and registers each under a name,
 * mostly a base name plus a number. Register binds a colour set, level or look into a small
 * lambda; when the picture is needed, the lambda passes its size to one of the Draw functions or
 * draws the shapes itself. Coordinates are centred on the picture with y up, and later shapes
 * cover earlier ones, so the order of calls within a picture matters. DrawMinion is shared by the
 * worker and the units, and the extras drawn on top of it repeat its proportions.
 */
#include "world/art/LineArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf::LineArt {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGoggle{120, 144, 156, 255};
constexpr Color kFloor{93, 64, 55, 255};
constexpr Color kFloorTop{121, 85, 72, 255};

struct Band {
    Color wallTop, wallBottom, pillar;
};
// Warm interiors, one per five lines.
constexpr std::array<Band, kBackgrounds> kBands{{
    {{255, 204, 128, 255}, {239, 154, 72, 255}, {230, 138, 52, 255}},
    {{255, 171, 145, 255}, {229, 115, 87, 255}, {205, 92, 70, 255}},
    {{255, 224, 130, 255}, {240, 180, 60, 255}, {214, 156, 40, 255}},
    {{225, 190, 231, 255}, {186, 134, 200, 255}, {160, 110, 178, 255}},
    {{197, 225, 165, 255}, {150, 190, 110, 255}, {124, 165, 90, 255}},
    {{179, 229, 252, 255}, {110, 180, 220, 255}, {84, 150, 196, 255}},
}};

// The metal of the conveyor's parts, richer with every level.
constexpr std::array<Color, kLevels> kMetal{{
    {120, 144, 156, 255},
    {141, 110, 99, 255},
    {96, 125, 139, 255},
    {205, 127, 50, 255},
    {176, 190, 197, 255},
    {0, 150, 136, 255},
    {63, 81, 181, 255},
    {156, 39, 176, 255},
    {233, 30, 99, 255},
    {255, 160, 0, 255},
    {255, 193, 7, 255},
    {255, 215, 64, 255},
}};
// The worker's overalls by skin.
constexpr std::array<Color, kLevels> kOveralls{{
    {21, 101, 192, 255},
    {46, 125, 50, 255},
    {198, 40, 40, 255},
    {106, 27, 154, 255},
    {0, 131, 143, 255},
    {239, 108, 0, 255},
    {55, 71, 79, 255},
    {173, 20, 87, 255},
    {40, 53, 147, 255},
    {0, 105, 92, 255},
    {191, 54, 12, 255},
    {255, 179, 0, 255},
}};

// Scales the colour channels and keeps alpha. `k` must stay within 0 to 1, or a channel could
// leave the byte range. With 0.6, {205, 127, 50} becomes {123, 76, 30}.
Color Darker(Color c, float k) {
    return {static_cast<uint8_t>(c.r * k), static_cast<uint8_t>(c.g * k), static_cast<uint8_t>(c.b * k), c.a};
}
// Weighs the channels into one brightness, dims it to 55 % and tints it slightly warm. {255, 204,
// 128} gives 210, then 115, and so {125, 115, 110}. The brightness is at most 140, so adding 10
// cannot overflow; the test on blue keeps dark colours from wrapping below zero.
Color Grey(Color c) {
    const auto v = static_cast<uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100 * 0.55f);
    return {static_cast<uint8_t>(v + 10), v, static_cast<uint8_t>(v > 5 ? v - 5 : 0), c.a};
}

// Paints from back to front: wall, pillars, window, then floor and beam. The wall, floor and beam
// stretch with `size`, but the pillars' and the window's x positions and the window's height are
// fixed in units, so a much smaller picture would not hold them. `locked` swaps the colours only,
// which keeps both variants the same shape.
void DrawBackground(Shapes& s, Vec2 size, const Band& band, bool locked) {
    const float w = size.x, h = size.y, l = -w * 0.5f, b = -h * 0.5f;
    const Color top = locked ? Grey(band.wallTop) : band.wallTop;
    const Color bottom = locked ? Grey(band.wallBottom) : band.wallBottom;
    const Color pillar = locked ? Grey(band.pillar) : band.pillar;
    s.GradientRect(l, b, w, h, bottom, top);
    // Pillars and a window strip on the back wall.
    for (float x : {-3.0f, 1.2f}) s.Rect(x, b + 0.45f, 0.35f, h - 0.65f, pillar);
    // The frame lies between the pillars, from -2.3 to 0.7; the pane drawn over it leaves a border
    // of about 0.15.
    s.RoundRect(-2.3f, 0.55f, 3.0f, 1.1f, 0.15f, locked ? Color{70, 66, 64, 255} : Color{255, 243, 224, 255});
    s.RoundRect(-2.15f, 0.68f, 2.7f, 0.84f, 0.1f, locked ? Color{52, 50, 50, 255} : Color{144, 202, 249, 255});
    // Floor and ceiling beam.
    s.GradientRect(l, b, w, 0.45f, locked ? Grey(kFloor) : kFloor, locked ? Grey(kFloorTop) : kFloorTop);
    s.GradientRect(l, h * 0.5f - 0.18f, w, 0.18f, locked ? Grey(kFloorTop) : kFloorTop, locked ? Grey(kFloor) : kFloor);
}

// The legs reach 0.5 below the box given by `size`, so the picture needs free room under it.
void DrawBelt(Shapes& s, Vec2 size, Color metal) {
    const float w = size.x, h = size.y;
    s.RoundRect(-w * 0.5f, -h * 0.5f, w, h, h * 0.5f, {55, 55, 60, 255});
    s.RoundRect(-w * 0.5f + 0.05f, h * 0.05f, w - 0.1f, h * 0.35f, h * 0.17f, {90, 90, 96, 255});
    const int rollers = 9;
    for (int i = 0; i < rollers; ++i) {
        // Spreads the rollers between the centres of the two round ends: the first at -w/2 + h/2,
        // the fifth at 0, the last at w/2 - h/2. It needs at least two rollers, as it divides by
        // their number less one.
        const float x = -w * 0.5f + h * 0.5f + (w - h) * static_cast<float>(i) / (rollers - 1);
        s.Circle({x, -h * 0.05f}, h * 0.3f, metal);
        s.Circle({x, -h * 0.05f}, h * 0.12f, Darker(metal, 0.6f));
    }
    // Legs.
    for (float x : {-w * 0.35f, 0.0f, w * 0.35f}) s.Rect(x - 0.07f, -h * 0.5f - 0.5f, 0.14f, 0.5f, Darker(metal, 0.7f));
}

// The press fills the lower 78 % of the height and the hopper the rest, starting exactly on the
// press's top edge.
void DrawFrame(Shapes& s, Vec2 size, Color metal, int level) {
    const float w = size.x, h = size.y, l = -w * 0.5f, b = -h * 0.5f;
    // The machine that turns out the units: a hopper over a press.
    s.RoundRect(l, b, w, h * 0.78f, 0.18f, metal);
    s.RoundRect(l + 0.15f, b + h * 0.3f, w - 0.3f, h * 0.3f, 0.12f, Darker(metal, 0.55f));
    const std::array<Vec2, 4> hopper{{{l + 0.1f, b + h * 0.78f},
                                      {l + w - 0.1f, b + h * 0.78f},
                                      {l + w * 0.85f + 0.1f, h * 0.5f},
                                      {l + w * 0.15f - 0.1f, h * 0.5f}}};
    s.Polygon(hopper, Darker(metal, 0.8f));
    // Lamps: one per level band lit.
    const int lamps = std::min(3, 1 + (level - 1) / 4);
    // Integer division makes bands of four levels: 1 to 4 light one lamp, 5 to 8 two, 9 and up
    // three. Level 6 gives 1 + 5 / 4 = 2. The unlit lamps are drawn too, in grey.
    for (int i = 0; i < 3; ++i)
        s.Circle({l + w * (0.25f + 0.25f * static_cast<float>(i)), b + h * 0.18f}, 0.09f,
                 i < lamps ? Color{118, 255, 3, 255} : Color{66, 66, 66, 255});
}

void DrawPush(Shapes& s, Vec2 size, Color metal) {
    const float w = size.x, h = size.y;
    // The rod ends at 0.1 w while the head starts at 0.05 w, so the overlap hides the joint.
    s.Rect(-w * 0.5f, -h * 0.1f, w * 0.6f, h * 0.2f, Darker(metal, 0.6f));
    s.RoundRect(w * 0.05f, -h * 0.5f, w * 0.45f, h, 0.06f, metal);
}

// Only the rim takes the level's metal. It is 1.1 w wide, so it stands out 0.05 w beyond the box
// on either side, and it covers the body's top edge.
void DrawBasket(Shapes& s, Vec2 size, Color metal) {
    const float w = size.x, h = size.y;
    const std::array<Vec2, 4> body{
        {{-w * 0.5f, h * 0.3f}, {w * 0.5f, h * 0.3f}, {w * 0.4f, -h * 0.5f}, {-w * 0.4f, -h * 0.5f}}};
    s.Polygon(body, {141, 110, 99, 255});
    for (int i = 0; i < 3; ++i)
        s.Rect(-w * 0.45f, -h * 0.35f + h * 0.22f * static_cast<float>(i), w * 0.9f, h * 0.06f, {109, 76, 65, 255});
    s.RoundRect(-w * 0.55f, h * 0.25f, w * 1.1f, h * 0.2f, h * 0.08f, metal);
}

}  // namespace

// Every part is measured in the radius `r`, so the figure keeps its proportions in any box. `lean`
// shifts the body sideways while the feet and the shadow stay put; `armsUp` of 0 lets the arms
// hang and 1 lifts the hands to about shoulder height.
void DrawMinion(Shapes& s, Vec2 size, Color overalls, int eyes, float lean, float armsUp) {
    // The narrower limit wins. The body's shading reaches 2.7 r above the feet, which at 0.36 h is
    // 0.97 h, so the figure still fits the height.
    const float h = size.y, r = std::min(size.x * 0.5f, h * 0.36f);
    const float feet = -h * 0.5f;
    const float dx = lean * r * 0.25f;
    s.Ellipse({0, feet + r * 0.05f}, r * 0.95f, r * 0.16f, {0, 0, 0, 60});
    s.RoundRect(-r * 0.55f, feet, r * 0.4f, r * 0.45f, r * 0.15f, {50, 50, 50, 255});
    s.RoundRect(r * 0.15f, feet, r * 0.4f, r * 0.45f, r * 0.15f, {50, 50, 50, 255});
    const Vec2 body{dx, feet + r * 0.3f + r * 1.05f};
    // Arms.
    const float ay = body.y - r * 0.15f + armsUp * r * 0.45f;
    // The arms come before the body so that it hides their inner ends. Both hands swing the same
    // way with the lean.
    s.Line({body.x - r * 0.8f, body.y - r * 0.1f}, {body.x - r * 1.05f + lean * r * 0.6f, ay - r * 0.35f}, r * 0.2f,
           kMinionShade);
    s.Line({body.x + r * 0.8f, body.y - r * 0.1f}, {body.x + r * 1.05f + lean * r * 0.6f, ay - r * 0.35f}, r * 0.2f,
           kMinionShade);
    // This larger, offset ellipse shows past the body drawn next as a shaded edge at the upper
    // left.
    s.RadialGradient({body.x - r * 0.2f, body.y + r * 0.25f}, r * 0.95f, r * 1.1f, kMinionYellow, kMinionShade);
    s.Ellipse(body, r * 0.88f, r * 1.05f, kMinionYellow);
    s.RadialGradient({body.x - r * 0.25f, body.y + r * 0.35f}, r * 0.55f, r * 0.6f, {255, 236, 150, 255},
                     kMinionYellow);
    // Overalls.
    s.RoundRect(body.x - r * 0.7f, body.y - r * 1.0f, r * 1.4f, r * 0.75f, r * 0.25f, overalls);
    s.Rect(body.x - r * 0.45f, body.y - r * 0.35f, r * 0.9f, r * 0.3f, overalls);
    s.Circle({body.x, body.y - r * 0.5f}, r * 0.1f, {255, 235, 59, 255});
    // Goggles.
    const float gy = body.y + r * 0.35f;
    s.Rect(body.x - r * 0.88f, gy - r * 0.08f, r * 1.76f, r * 0.16f, {55, 71, 79, 255});
    // Two lenses of radius 0.3 r placed 0.3 r either side of the middle just touch. A count other
    // than 2 puts all lenses on the centre line, so only 1 and 2 give a sensible face.
    const float ex = eyes == 2 ? r * 0.3f : 0.0f;
    for (int e = 0; e < eyes; ++e) {
        const float x = body.x + (eyes == 2 ? (e == 0 ? -ex : ex) : 0.0f);
        s.Circle({x, gy}, r * 0.3f, kGoggle);
        s.Circle({x, gy}, r * 0.22f, kWhite);
        s.Circle({x + r * 0.05f + lean * r * 0.05f, gy}, r * 0.1f, kInk);
    }
    // Smile.
    s.Arc({body.x, body.y - r * 0.05f}, r * 0.2f, r * 0.27f, 200.0f, 340.0f, kInk);
}

// Backgrounds are numbered from 0 but levels and looks from 1, so whoever asks for a picture must
// build its name with the matching base. The lambdas capture by value because they run long after
// the loop variables are gone.
void Register(ArtRegistry& art) {
    for (int k = 0; k < kBackgrounds; ++k) {
        // Both variants copy the same band, so the locked picture follows any change to its
        // colours.
        const Band band = kBands[static_cast<std::size_t>(k)];
        art.Register(
            std::string(kActiveBackground) + std::to_string(k),
            [band](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawBackground(s, size, band, false); });
        art.Register(
            std::string(kInactiveBackground) + std::to_string(k),
            [band](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawBackground(s, size, band, true); });
    }
    for (int level = 1; level <= kLevels; ++level) {
        const Color metal = kMetal[static_cast<std::size_t>(level - 1)];
        const std::string n = std::to_string(level);
        art.Register(std::string(kBelt) + n,
                     [metal](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawBelt(s, size, metal); });
        art.Register(std::string(kFrame) + n, [metal, level](Shapes& s, const Affine2&, Vec2 size, Color, float) {
            DrawFrame(s, size, metal, level);
        });
        art.Register(std::string(kPush) + n,
                     [metal](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawPush(s, size, metal); });
        art.Register(std::string(kBasket) + n,
                     [metal](Shapes& s, const Affine2&, Vec2 size, Color, float) { DrawBasket(s, size, metal); });
    }
    // The worker: idles with a bob, leans into the belt on a push.
    art.RegisterAnimated(
        std::string(kWorker), [](Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose& pose) {
            // The skin's number is read from the digits after the first five characters; other
            // characters there are skipped. A shorter name keeps skin 1, and the clamp holds the
            // number within the overalls table, so 0 also becomes 1.
            int skin = 1;
            if (pose.skin.size() > 5) {
                int n = 0;
                for (char c : pose.skin.substr(5)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
                skin = std::clamp(n, 1, kLevels);
            }
            float lean = 0.0f, arms = 0.0f, bob = 0.0f;
            if (pose.animation == "push") {
                // Half a sine wave over 0.667 s: upright at the start, furthest forward at about
                // 0.33 s, upright again at the end. The clamp keeps the worker standing if the
                // time runs on.
                const float t = std::clamp(pose.time / 0.667f, 0.0f, 1.0f);
                lean = std::sin(t * 3.14159f);
                arms = lean;
            } else {
                // One bob a second, 0.03 units up and down; a quarter of a second in, it is at its
                // highest.
                bob = std::sin(pose.time * 6.2832f) * 0.03f;
            }
            Shapes& sh = s;
            // The bob is applied in the picture's own units, inside the current transform. The old
            // transform has to be put back at the end, or shapes drawn later with the same Shapes
            // would be shifted too.
            const Affine2 saved = sh.Transform();
            sh.SetTransform(saved * Affine2::Translation(0, bob));
            DrawMinion(sh, size, kOveralls[static_cast<std::size_t>(skin - 1)], 1, lean, arms);
            // A hard hat.
            const float r = std::min(size.x * 0.5f, size.y * 0.36f);
            // The crown of the body as DrawMinion places it, 2.4 r above the feet. The radius and
            // the lean's shift are repeated from there as well, so a change to either there must
            // be made here, or the hat slips off.
            const float top = -size.y * 0.5f + r * 0.3f + r * 2.1f;
            sh.Arc({lean * r * 0.25f, top - r * 0.25f}, 0.0f, r * 0.62f, 0.0f, 180.0f, {255, 193, 7, 255});
            // The brim straddles the flat edge of the half disc and hides it.
            sh.Rect(lean * r * 0.25f - r * 0.75f, top - r * 0.3f, r * 1.5f, r * 0.1f, {255, 160, 0, 255});
            sh.SetTransform(saved);
        });
    // The units: three looks.
    for (int look = 1; look <= 3; ++look) {
        art.Register(
            std::string(kRoll) + std::to_string(look), [look](Shapes& s, const Affine2&, Vec2 size, Color, float) {
                constexpr std::array<Color, 3> kOverall{{{21, 101, 192, 255}, {57, 73, 171, 255}, {2, 119, 189, 255}}};
                // Look 2 has two eyes; look 3 has one eye, raised arms and the hairs below; look 1
                // is the plain figure.
                DrawMinion(s, size, kOverall[static_cast<std::size_t>(look - 1)], look == 2 ? 2 : 1, 0.0f,
                           look == 3 ? 0.8f : 0.0f);
                if (look == 3) {
                    const float r = std::min(size.x * 0.5f, size.y * 0.36f);
                    // The crown again, 2.4 r above the feet; the hairs start just inside it and
                    // fan out as they rise.
                    const float top = -size.y * 0.5f + r * 1.35f + r * 1.05f;
                    for (int i = -1; i <= 1; ++i)
                        s.Line({i * r * 0.15f, top - 0.02f}, {i * r * 0.3f, top + r * 0.3f}, r * 0.06f, kInk);
                }
            });
    }
    // The special look: a halo and a star over the unit; the tint tells the kind.
    art.Register(std::string(kRollSpecial), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        // Only the width sets the radius, so the picture is meant for a square box.
        const float r = size.x * 0.5f;
        s.RadialGradient({0, 0}, r, r, tint.WithAlpha(0.55f), tint.WithAlpha(0.0f));
        s.Ring({0, 0}, r * 0.82f, r * 0.92f, tint);
        std::array<Vec2, 10> star{};
        for (int i = 0; i < 10; ++i) {
            // Starts at 90 degrees, the upward tip, and steps by 36. Even points are tips at 0.28
            // r, odd ones inner corners at 0.12 r.
            const float a = 1.5708f + static_cast<float>(i) * 0.6283f;
            const float rr = (i % 2 == 0 ? 0.28f : 0.12f) * r;
            star[static_cast<std::size_t>(i)] = {std::cos(a) * rr, r * 0.62f + std::sin(a) * rr};
        }
        // The star is concave: draw it as five triangles around a centre disc.
        for (int i = 0; i < 10; i += 2) {
            // Each tip is joined to the two inner corners on the far side of the centre: tip 0
            // with points 3 and 7. The triangles therefore overlap in the middle and leave no
            // hole.
            const std::array<Vec2, 3> tri{{star[static_cast<std::size_t>(i)],
                                           star[static_cast<std::size_t>((i + 3) % 10)],
                                           star[static_cast<std::size_t>((i + 7) % 10)]}};
            s.Polygon(tri, {255, 255, 255, 255});
        }
    });
    art.Register(std::string(kUnlockSign), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float w = size.x, h = size.y;
        // The two cords rise 0.6 above the sign's box, so that room belongs to the picture as
        // well.
        s.Line({-w * 0.3f, h * 0.5f}, {-w * 0.2f, h * 0.5f + 0.6f}, 0.06f, kInk);
        s.Line({w * 0.3f, h * 0.5f}, {w * 0.2f, h * 0.5f + 0.6f}, 0.06f, kInk);
        s.RoundRect(-w * 0.5f, -h * 0.5f - 0.08f, w, h, h * 0.22f, {191, 120, 0, 255});
        s.RoundRect(-w * 0.5f, -h * 0.5f, w, h, h * 0.22f, {255, 193, 7, 255});
        s.RoundRect(-w * 0.5f + 0.1f, h * 0.05f, w - 0.2f, h * 0.4f, h * 0.18f, {255, 213, 79, 255});
        // Padlock.
        const Vec2 p{-w * 0.5f + h * 0.5f, -h * 0.05f};
        s.Arc({p.x, p.y + h * 0.1f}, h * 0.12f, h * 0.2f, 0.0f, 180.0f, {84, 110, 122, 255});
        // Drawn after the shackle, the lock's body covers its two lower ends.
        s.RoundRect(p.x - h * 0.24f, p.y - h * 0.25f, h * 0.48f, h * 0.36f, h * 0.06f, {120, 144, 156, 255});
        s.Circle({p.x, p.y - h * 0.07f}, h * 0.05f, kInk);
    });
    art.Register(std::string(kUpgradeButton), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float w = size.x, h = size.y;
        // The same shape, darker and 0.08 lower, shows under the button as its thickness. All main
        // colours derive from `tint`, so one picture serves buttons of any colour.
        s.RoundRect(-w * 0.5f, -h * 0.5f - 0.08f, w, h, h * 0.3f, Darker(tint, 0.6f));
        s.RoundRect(-w * 0.5f, -h * 0.5f, w, h, h * 0.3f, tint);
        s.RoundRect(-w * 0.5f + 0.08f, 0.0f, w - 0.16f, h * 0.42f, h * 0.2f, {255, 255, 255, 60});
        // Between the worker count and the next worker's price.
        s.Rect(-w * kUpgradeDivider - 0.015f, -h * 0.32f, 0.03f, h * 0.64f, Darker(tint, 0.75f));
    });
    art.Register(std::string(kUpgradeArrow), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float w = size.x, h = size.y;
        const std::array<Vec2, 3> head{{{0, h * 0.5f}, {w * 0.5f, 0}, {-w * 0.5f, 0}}};
        const std::array<Vec2, 3> headRim{
            {{0, h * 0.5f + 0.06f}, {w * 0.5f + 0.08f, -0.04f}, {-w * 0.5f - 0.08f, -0.04f}}};
        // The dark, slightly larger head and shaft go first and remain visible as an outline
        // around the bright ones.
        s.Polygon(headRim, {27, 94, 32, 255});
        s.Rect(-w * 0.22f - 0.05f, -h * 0.5f - 0.05f, w * 0.44f + 0.1f, h * 0.5f + 0.05f, {27, 94, 32, 255});
        s.Polygon(head, {118, 255, 3, 255});
        // The shaft runs 0.02 into the head so that no seam shows between them.
        s.Rect(-w * 0.22f, -h * 0.5f, w * 0.44f, h * 0.5f + 0.02f, {118, 255, 3, 255});
    });
    art.Register(std::string(kStockPlate), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float w = size.x, h = size.y;
        s.RoundRect(-w * 0.5f, -h * 0.5f, w, h, h * 0.5f, {62, 39, 35, 220});
        // The centre of the capsule's left round end, which keeps the disc evenly inset whatever
        // the plate's width.
        const Vec2 c{-w * 0.5f + h * 0.5f, 0};
        s.Circle(c, h * 0.36f, {255, 179, 0, 255});
        s.Circle(c, h * 0.26f, {255, 224, 130, 255});
    });
    art.Register(std::string(kNumberPlaque), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        s.Circle({0, 0}, size.x * 0.5f, {62, 39, 35, 255});
        s.Ring({0, 0}, size.x * 0.42f, size.x * 0.5f, {255, 193, 7, 255});
    });
}

}  // namespace rf::LineArt
