/*
 * Paints the special-roll panel's back and its three logos and binds them to the names in the
 * header. Each callback takes half the shorter side of its box as r and measures the rest in r, so
 * the pictures stay round in an oblong box. A logo starts with Badge and adds its emblem after it,
 * since later shapes cover earlier ones.
 */
#include "world/art/SpecialRollArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf::SpecialRollArt {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// A coloured disc with a darker rim and a soft highlight: every logo's base.
void Badge(Shapes& s, float r, Color face, Color rim) {
    // The rim sits 0.06r low, so it shows 0.14r thick under the face and just 0.02r above it,
    // which gives the disc depth.
    s.Circle({0, -r * 0.06f}, r, rim);
    s.Circle({0, 0}, r * 0.92f, face);
    s.Ellipse({-r * 0.25f, r * 0.38f}, r * 0.45f, r * 0.22f, kWhite.WithAlpha(0.35f));
}

void Chevron(Shapes& s, float r, float y, Color color) {
    const std::array<Vec2, 6> points{{{-r * 0.5f, y - r * 0.18f},
                                      {0, y + r * 0.3f},
                                      {r * 0.5f, y - r * 0.18f},
                                      {r * 0.5f, y - r * 0.42f},
                                      {0, y + r * 0.06f},
                                      {-r * 0.5f, y - r * 0.42f}}};
    // Two convex halves: the chevron itself is concave.
    const std::array<Vec2, 4> left{{points[0], points[1], points[4], points[5]}};
    const std::array<Vec2, 4> right{{points[1], points[2], points[3], points[4]}};
    s.Polygon(left, color);
    s.Polygon(right, color);
}

}  // namespace

void Register(ArtRegistry& art) {
    art.Register(std::string(kPanelBack), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        s.Circle({0, -r * 0.05f}, r, {0, 0, 0, 70});
        s.RadialGradient({0, 0}, r * 0.98f, r * 0.98f, {92, 64, 51, 255}, {55, 36, 28, 255});
    });
    art.Register(std::string(kGreenLogo), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        Badge(s, r, {76, 175, 80, 255}, {27, 94, 32, 255});
        // Double profit: two rising chevrons.
        Chevron(s, r, r * 0.22f, kWhite);
        // This chevron is 0.52r below the first; with a thickness of 0.24r that leaves a gap of
        // 0.28r between them.
        Chevron(s, r, -r * 0.3f, kWhite);
    });
    art.Register(std::string(kBlueLogo), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        Badge(s, r, {41, 182, 246, 255}, {1, 87, 155, 255});
        // Double speed: a lightning bolt, as two convex pieces.
        const std::array<Vec2, 4> upper{
            {{r * 0.12f, r * 0.62f}, {-r * 0.36f, -r * 0.06f}, {0, -r * 0.06f}, {r * 0.28f, r * 0.62f}}};
        const std::array<Vec2, 4> lower{
            {{-r * 0.14f, r * 0.1f}, {r * 0.36f, r * 0.1f}, {-r * 0.12f, -r * 0.64f}, {-r * 0.02f, -r * 0.04f}}};
        s.Polygon(upper, kWhite);
        s.Polygon(lower, kWhite);
    });
    art.Register(std::string(kGoldenLogo), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = std::min(size.x, size.y) * 0.5f;
        Badge(s, r, {255, 193, 7, 255}, {191, 120, 0, 255});
        s.Ring({0, 0}, r * 0.66f, r * 0.74f, {230, 150, 0, 255});
        // A five-pointed star as five triangles over a centre disc.
        std::array<Vec2, 10> star{};
        for (int i = 0; i < 10; ++i) {
            // Starts a quarter turn round, at the top, and steps by 36 degrees. Even points are
            // tips at 0.5r and odd ones notches at 0.2r, so star[0] is (0, 0.5r).
            const float a = 1.5708f + static_cast<float>(i) * 0.6283f;
            const float rr = (i % 2 == 0 ? 0.5f : 0.2f) * r;
            star[static_cast<std::size_t>(i)] = {std::cos(a) * rr, std::sin(a) * rr};
        }
        const Color gold{255, 248, 225, 255};
        // The disc reaches the notches and so fills the pentagon that the triangles leave open.
        s.Circle({0, 0}, r * 0.2f, gold);
        for (std::size_t i = 0; i < 10; i += 2) {
            // Adding 9 steps back by one without taking the unsigned index below zero: tip 0 uses
            // points 9, 0 and 1.
            const std::array<Vec2, 3> tri{{star[(i + 9) % 10], star[i], star[(i + 1) % 10]}};
            s.Polygon(tri, gold);
        }
    });
}

}  // namespace rf::SpecialRollArt
