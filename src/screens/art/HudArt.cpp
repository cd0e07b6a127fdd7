/*
 * Fills an art registry with named drawing callbacks for the display, the popups and the test
 * video. Each callback captures nothing and paints in a box centred on the origin with y pointing
 * up, so every picture is rebuilt from the size it is given. Shapes are painted back to front, so
 * the order of calls inside a callback is part of the picture. The round button, the pill button
 * and the bar fill take their colours from the tint; the other pictures ignore it.
 */
#include "screens/art/HudArt.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf {

namespace {

constexpr Color kBrownDark{62, 39, 35, 255};
constexpr Color kBrownEdge{121, 72, 40, 255};
constexpr Color kGold{255, 193, 7, 255};
constexpr Color kGoldLight{255, 224, 130, 255};
constexpr Color kGoldDeep{230, 140, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

// Scales the three colour channels by f and keeps alpha, so 200 at 0.6 becomes 120. Keep f between
// 0 and 1: a larger factor can push a channel past 255, which the cast to uint8_t cannot hold.
Color Darker(Color c, float f) {
    const auto d = [f](uint8_t v) { return static_cast<uint8_t>(static_cast<float>(v) * f); };
    return {d(c.r), d(c.g), d(c.b), c.a};
}

// Moves each channel the fraction f of its way to 255 and keeps alpha: 100 at 0.18 gives 127.9,
// cut to 127. At 0 the colour is unchanged, at 1 it is white.
Color Lighter(Color c, float f) {
    const auto l = [f](uint8_t v) { return static_cast<uint8_t>(v + (255.0f - v) * f); };
    return {l(c.r), l(c.g), l(c.b), c.a};
}

// A pill that fills the box.
void Pill(Shapes& s, Vec2 size, Color color) {
    // Half the shorter side makes the ends full half circles, whether the box is wide or tall.
    const float r = std::min(size.x, size.y) * 0.5f;
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, color);
}

// The deep gold disc lies a tenth of the radius lower, and only its bottom crescent stays visible
// as the coin's thickness. The coin therefore reaches 1.1 r below its centre.
void Coin(Shapes& s, Vec2 c, float r) {
    s.Circle({c.x, c.y - r * 0.1f}, r, kGoldDeep);
    s.Circle(c, r, kGold);
    s.Circle(c, r * 0.72f, kGoldLight);
    s.Ring(c, r * 0.62f, r * 0.72f, kGoldDeep);
    // A star stamped in the middle.
    std::array<Vec2, 10> star{};
    for (int i = 0; i < 10; ++i) {
        // Starts at a quarter turn so the first tip points straight up, then steps 36 degrees.
        // Even points are tips at half the radius, odd ones the notches between them at 0.22 r.
        const float a = 1.5707964f + static_cast<float>(i) * 0.62831855f;
        const float rr = (i % 2 == 0) ? r * 0.5f : r * 0.22f;
        star[static_cast<std::size_t>(i)] = {c.x + rr * std::cos(a), c.y + rr * std::sin(a)};
    }
    // The star is concave: a fan of triangles from its centre.
    for (int i = 0; i < 10; ++i) {
        const std::array<Vec2, 3> tri{c, star[static_cast<std::size_t>(i)],
                                      star[static_cast<std::size_t>((i + 1) % 10)]};
        s.Polygon(tri, kGoldDeep);
    }
}

// Everything is a fraction of h, but the rocket spans only 0.9 h, from 0.4 h below c to 0.5 h
// above it. The body ends at 0.22 h and the nose starts at 0.2 h; painting the nose later hides
// the body's rounded top corners.
void Rocket(Shapes& s, Vec2 c, float h) {
    const float w = h * 0.34f;
    const std::array<Vec2, 3> nose{Vec2{c.x - w * 0.5f, c.y + h * 0.2f}, Vec2{c.x + w * 0.5f, c.y + h * 0.2f},
                                   Vec2{c.x, c.y + h * 0.5f}};
    const std::array<Vec2, 3> finL{Vec2{c.x - w * 0.5f, c.y - h * 0.1f}, Vec2{c.x - w * 0.5f, c.y - h * 0.4f},
                                   Vec2{c.x - w * 0.95f, c.y - h * 0.4f}};
    const std::array<Vec2, 3> finR{Vec2{c.x + w * 0.5f, c.y - h * 0.1f}, Vec2{c.x + w * 0.5f, c.y - h * 0.4f},
                                   Vec2{c.x + w * 0.95f, c.y - h * 0.4f}};
    s.Polygon(finL, {229, 57, 53, 255});
    s.Polygon(finR, {229, 57, 53, 255});
    s.RoundRect(c.x - w * 0.5f, c.y - h * 0.4f, w, h * 0.62f, w * 0.2f, {245, 245, 245, 255});
    s.Polygon(nose, {229, 57, 53, 255});
    s.Circle({c.x, c.y + h * 0.04f}, w * 0.24f, {79, 195, 247, 255});
    s.Ring({c.x, c.y + h * 0.04f}, w * 0.24f, w * 0.3f, {96, 125, 139, 255});
}

}  // namespace

void HudArt::Register(ArtRegistry& art) {
    // A soft shade under the header so white numbers read on a bright sky.
    art.Register(std::string(kHeader), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // Both ends share one blue and differ only in alpha, 0 against 110, so the shade fades
        // without changing hue.
        s.GradientRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, {20, 40, 90, 0}, {20, 40, 90, 110});
    });
    art.Register(std::string(kWallet), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // The edge is added outside the box, so the dark inside keeps the full size. A wallet 100
        // high gets 7 units of edge on each side and takes up 114.
        const float e = size.y * 0.07f;
        Pill(s, {size.x + 2 * e, size.y + 2 * e}, kBrownEdge);
        Pill(s, size, kBrownDark);
        s.RoundRect(-size.x * 0.5f + size.y * 0.3f, size.y * 0.12f, size.x - size.y * 0.6f, size.y * 0.2f,
                    size.y * 0.1f, {255, 255, 255, 28});
    });
    art.Register(std::string(kIncome), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        Pill(s, size, {46, 125, 50, 235});
        // Width and height both lose 0.16 of the height, which leaves an even rim: 4 units all
        // round on a pill 50 high.
        Pill(s, {size.x - size.y * 0.16f, size.y * 0.84f}, {67, 160, 71, 235});
    });
    art.Register(std::string(kCoin), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        Coin(s, {0, 0}, std::min(size.x, size.y) * 0.5f);
    });
    art.Register(std::string(kRoundButton), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        // The dark disc sits lower, so it shows 0.14 r below the tinted disc but nothing above it,
        // where its top at 0.92 r stays under 0.94 r. That makes the button look raised.
        s.Circle({0, -r * 0.08f}, r, Darker(tint, 0.6f));
        s.Circle({0, 0}, r * 0.94f, tint);
        s.Circle({0, r * 0.1f}, r * 0.74f, Lighter(tint, 0.18f));
    });
    // Double income: a lightning bolt.
    art.Register(std::string(kBoosterIcon), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float u = std::min(size.x, size.y) * 0.5f;
        // The bolt's outline is concave, so it is built from two convex pieces. They overlap
        // between -0.05 u and 0.12 u, and the shared opaque colour hides the join.
        const std::array<Vec2, 4> top{Vec2{0.15f * u, 0.9f * u}, Vec2{-0.5f * u, -0.05f * u},
                                      Vec2{0.05f * u, -0.05f * u}, Vec2{0.35f * u, 0.9f * u}};
        const std::array<Vec2, 4> bottom{Vec2{-0.05f * u, 0.12f * u}, Vec2{0.5f * u, 0.12f * u},
                                         Vec2{-0.15f * u, -0.9f * u}, Vec2{-0.2f * u, -0.9f * u}};
        s.Polygon(top, {255, 241, 118, 255});
        s.Polygon(bottom, {255, 241, 118, 255});
    });
    art.Register(std::string(kGear), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        const Color c{255, 248, 225, 255};
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.7853982f;
            const Vec2 d{std::cos(a), std::sin(a)};
            // Each tooth starts at 0.45 r, inside the ring drawn below, so no gap opens between
            // tooth and wheel. The ring's middle stays unpainted and shows the background.
            s.Line({d.x * r * 0.45f, d.y * r * 0.45f}, {d.x * r * 0.95f, d.y * r * 0.95f}, r * 0.3f, c);
        }
        s.Ring({0, 0}, r * 0.32f, r * 0.72f, c);
    });
    art.Register(std::string(kPillButton), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = size.y * 0.3f;
        const float x = -size.x * 0.5f, y = -size.y * 0.5f;
        s.RoundRect(x, y - size.y * 0.06f, size.x, size.y, r, Darker(tint, 0.62f));
        s.RoundRect(x, y, size.x, size.y, r, tint);
        // The gloss covers 0.52 to 0.86 of the height, so a button 100 high keeps 14 units of
        // plain tint above it.
        s.RoundRect(x + r * 0.5f, y + size.y * 0.52f, size.x - r, size.y * 0.34f, r * 0.6f, Lighter(tint, 0.25f));
    });
    art.Register(std::string(kBarFrame), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = size.y * 0.5f, e = size.y * 0.12f;
        // Growing the radius by the same e as the sides keeps both outlines concentric and the
        // border equally wide around the corners. The border lies outside the box, which is the
        // trough itself.
        s.RoundRect(-size.x * 0.5f - e, -size.y * 0.5f - e, size.x + 2 * e, size.y + 2 * e, r + e, kBrownEdge);
        s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, {93, 64, 55, 255});
    });
    art.Register(std::string(kBarFill), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        // A fill this narrow, including an empty one, draws nothing.
        if (size.x <= 0.5f) return;
        // Limits the radius to half the width so that a short fill does not get corners larger
        // than itself: 10 by 40 uses 5, not 20.
        const float r = std::min(size.y * 0.5f, size.x * 0.5f);
        s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, tint);
        s.RoundRect(-size.x * 0.5f + r * 0.5f, size.y * 0.05f, std::max(0.0f, size.x - r), size.y * 0.25f, r * 0.3f,
                    Lighter(tint, 0.35f));
    });
    art.Register(std::string(kClock), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        s.Circle({0, 0}, r, {121, 72, 40, 255});
        s.Circle({0, 0}, r * 0.82f, {255, 248, 225, 255});
        // The long hand points up and the short one right, three o'clock. The hub comes last to
        // cover the joint.
        s.Line({0, 0}, {0, r * 0.58f}, r * 0.14f, kBrownDark);
        s.Line({0, 0}, {r * 0.42f, 0}, r * 0.14f, kBrownDark);
        s.Circle({0, 0}, r * 0.12f, kBrownDark);
    });
    art.Register(std::string(kCoinPile), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.22f;
        // Offsets are in coin radii, listed from the bottom row up so higher coins overlap lower
        // ones. In a box of 100 the radius is 22 and the outer coins reach about 57 from the
        // centre, a little past the box.
        const std::array<Vec2, 6> at{Vec2{-1.6f, -1.6f}, Vec2{0, -1.7f},    Vec2{1.6f, -1.6f},
                                     Vec2{-0.8f, -0.3f}, Vec2{0.8f, -0.3f}, Vec2{0, 1.0f}};
        for (const Vec2& p : at) Coin(s, {p.x * r, p.y * r}, r);
    });
    art.Register(std::string(kInfoBadge), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        s.Circle({0, 0}, r, {30, 136, 229, 255});
        s.Circle({0, r * 0.45f}, r * 0.13f, kWhite);
        s.RoundRect(-r * 0.11f, -r * 0.55f, r * 0.22f, r * 0.75f, r * 0.08f, kWhite);
    });

    art.Register(std::string(kVideoScreen), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        s.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, {12, 14, 26, 255});
    });
    art.Register(std::string(kVideoSky), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f;
        s.GradientRect(x, y, size.x, size.y, {255, 183, 77, 255}, {25, 118, 210, 255});
        // The clouds are translucent and need the gradient beneath them; the ground strip then
        // covers the lowest 12 percent.
        s.Ellipse({-size.x * 0.25f, size.y * 0.3f}, size.x * 0.12f, size.y * 0.05f, {255, 255, 255, 200});
        s.Ellipse({size.x * 0.22f, size.y * 0.12f}, size.x * 0.1f, size.y * 0.04f, {255, 255, 255, 170});
        s.Rect(x, y, size.x, size.y * 0.12f, {104, 159, 56, 255});
    });
    art.Register(std::string(kVideoRocket), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // The flame first, under the body.
        const float h = size.y;
        s.Ellipse({0, -h * 0.47f}, h * 0.07f, h * 0.13f, {255, 152, 0, 255});
        s.Ellipse({0, -h * 0.44f}, h * 0.04f, h * 0.08f, {255, 235, 59, 255});
        // Only the height counts here. At 80 percent the rocket leaves room for the flame: in a
        // box 200 high it spans -64 to 80.
        Rocket(s, {0, 0}, h * 0.8f);
    });
    // The test card's colour bars.
    art.Register(std::string(kVideoBars), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        constexpr std::array<Color, 7> bars{Color{236, 236, 236, 255}, Color{236, 236, 0, 255}, Color{0, 236, 236, 255},
                                            Color{0, 236, 0, 255},     Color{236, 0, 236, 255}, Color{236, 0, 0, 255},
                                            Color{0, 0, 236, 255}};
        // Each bar is drawn half a unit wider than its share so no seam shows between neighbours.
        // The next bar covers the surplus, and the last one sticks out by that half unit.
        const float w = size.x / static_cast<float>(bars.size());
        for (std::size_t i = 0; i < bars.size(); ++i)
            s.Rect(-size.x * 0.5f + w * static_cast<float>(i), -size.y * 0.5f, w + 0.5f, size.y, bars[i]);
    });
    art.Register(std::string(kVideoChip), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, size.y * 0.5f, {0, 0, 0, 150});
    });
    art.Register(std::string(kVideoClose), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        s.Circle({0, 0}, r, {0, 0, 0, 160});
        s.Ring({0, 0}, r * 0.86f, r, {255, 255, 255, 200});
        const float arm = r * 0.4f, thick = r * 0.14f;
        // The arms end about 0.57 r from the centre, well clear of the ring's inner edge at 0.86
        // r.
        s.Line({-arm, -arm}, {arm, arm}, thick, kWhite);
        s.Line({-arm, arm}, {arm, -arm}, thick, kWhite);
    });
}

}  // namespace rf
