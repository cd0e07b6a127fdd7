/*
 * Draws the settings screen's switch, row and icons from plain shapes and registers them by name.
 * Shapes are laid around the box's centre with y up, and later ones cover earlier ones. The music,
 * sound and globe icons start with the same disc and are measured in hundredths of the box's
 * width, so they scale as a whole. The switch and the row use fixed units for borders and shades,
 * which keep their thickness at any size. The tint is ignored throughout.
 */
#include "screens/art/SettingsArt.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kIconBack{255, 196, 66, 255};
constexpr Color kIconInk{87, 31, 0, 255};

// A pill with its knob at one end: green with the knob right when on, grey
// with the knob left when off.
void Switch(Shapes& s, Vec2 size, bool on) {
    const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = size.y * 0.5f;
    const Color track = on ? Color{67, 160, 71, 255} : Color{158, 158, 158, 255};
    const Color rim = on ? Color{46, 125, 50, 255} : Color{117, 117, 117, 255};
    s.RoundRect(x, y, size.x, size.y, r, rim);
    s.RoundRect(x + 6, y + 6, size.x - 12, size.y - 12, r - 6, track);
    // The knob's centre is one radius in from the end, the centre of the pill's round cap, so the
    // gap around it is even. On a 160 by 80 switch it sits at 40 or -40 with radius 30, inside a
    // track of radius 34.
    const float knobX = on ? size.x * 0.5f - r : -size.x * 0.5f + r;
    s.Circle({knobX, -3}, r - 8, {0, 0, 0, 50});
    s.Circle({knobX, 0}, r - 10, kWhite);
    // ON / OFF marks: a bar for on, a ring for off.
    if (on) {
        // Each mark sits in the half that the knob leaves free.
        s.RoundRect(-size.x * 0.22f, -r * 0.3f, r * 0.18f, r * 0.6f, r * 0.08f, kWhite);
    } else {
        s.Ring({size.x * 0.2f, 0}, r * 0.2f, r * 0.32f, {238, 238, 238, 255});
    }
}

void IconDisc(Shapes& s, Vec2 size) {
    // A darker disc 4 units lower shows as a thin shade under the icon.
    s.Circle({0, -4}, size.x * 0.5f, {214, 128, 44, 255});
    s.Circle({0, 0}, size.x * 0.5f, kIconBack);
}

void MusicIcon(Shapes& s, Vec2 size) {
    IconDisc(s, size);
    // One unit is a hundredth of the width, so the box runs from -50 to 50.
    const float u = size.x / 100.0f;
    s.Ellipse({-14 * u, -18 * u}, 12 * u, 9 * u, kIconInk);
    s.Ellipse({18 * u, -10 * u}, 12 * u, 9 * u, kIconInk);
    s.Rect(-5 * u, -18 * u, 6 * u, 48 * u, kIconInk);
    s.Rect(27 * u, -10 * u, 6 * u, 48 * u, kIconInk);
    // The beam's upper corners, 30 and 38, are the tops of the two stems, and its ends are their
    // outer edges. Moving a stem means moving the beam.
    const std::array<Vec2, 4> beam{{{-5 * u, 30 * u}, {33 * u, 38 * u}, {33 * u, 28 * u}, {-5 * u, 20 * u}}};
    s.Polygon(beam, kIconInk);
}

void SoundIcon(Shapes& s, Vec2 size) {
    IconDisc(s, size);
    const float u = size.x / 100.0f;
    s.Rect(-30 * u, -10 * u, 16 * u, 20 * u, kIconInk);
    // The cone's narrow side matches the box beside it, 20 units high at x -14, and opens to 52.
    const std::array<Vec2, 4> cone{{{-14 * u, -10 * u}, {4 * u, -26 * u}, {4 * u, 26 * u}, {-14 * u, 10 * u}}};
    s.Polygon(cone, kIconInk);
    // Two sound waves around one centre, each 6 units thick with 6 between them, in the quarter
    // facing right.
    s.Arc({6 * u, 0}, 12 * u, 18 * u, -45, 45, kIconInk);
    s.Arc({6 * u, 0}, 24 * u, 30 * u, -45, 45, kIconInk);
}

void Gear(Shapes& s, Vec2 size) {
    const float r = size.x * 0.5f;
    const Color steel{96, 125, 139, 255};
    // Eight teeth, 45 degrees apart. They start at half the radius, so the disc drawn afterwards
    // covers their inner ends.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        s.Line({dir.x * r * 0.5f, dir.y * r * 0.5f}, {dir.x * r * 0.95f, dir.y * r * 0.95f}, r * 0.28f, steel);
    }
    s.Circle({0, 0}, r * 0.72f, steel);
    // The hole is painted, not cut out, so it keeps this colour on any background.
    s.Circle({0, 0}, r * 0.32f, {236, 239, 241, 255});
}

// The language control: a globe with its meridians and parallels on the
// icons' disc.
void Globe(Shapes& s, Vec2 size) {
    IconDisc(s, size);
    const float u = size.x / 100.0f;
    const Color sea{30, 136, 229, 255};
    const Color line{227, 242, 253, 255};
    s.Circle({0, 0}, 34 * u, sea);
    s.Ring({0, 0}, 32 * u, 35 * u, kIconInk);
    s.Line({-34 * u, 0}, {34 * u, 0}, 3 * u, line);
    s.Line({0, -34 * u}, {0, 34 * u}, 3 * u, line);
    // At a height of 16 the globe of radius 34 is 30 wide to each side, so lines ending at 29 stay
    // within it.
    s.Line({-29 * u, 16 * u}, {29 * u, 16 * u}, 3 * u, line);
    s.Line({-29 * u, -16 * u}, {29 * u, -16 * u}, 3 * u, line);
    s.Ring({0, 0}, 15 * u, 18 * u, line);
}

}  // namespace

// The switch's two states are separate pictures, so a caller flips it by choosing the other name.
void SettingsArt::Register(ArtRegistry& art) {
    art.Register(std::string(kSwitchOn),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { Switch(s, size, true); });
    art.Register(std::string(kSwitchOff),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { Switch(s, size, false); });
    art.Register(std::string(kRow), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f;
        // The same shape 6 units lower leaves a darker edge under the row.
        s.RoundRect(x, y - 6, size.x, size.y, 28, {232, 196, 150, 255});
        s.RoundRect(x, y, size.x, size.y, 28, {255, 236, 204, 255});
    });
    art.Register(std::string(kMusicIcon),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { MusicIcon(s, size); });
    art.Register(std::string(kSoundIcon),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { SoundIcon(s, size); });
    art.Register(std::string(kGear), [](Shapes& s, const Affine2&, Vec2 size, Color, float) { Gear(s, size); });
    art.Register(std::string(kGlobe), [](Shapes& s, const Affine2&, Vec2 size, Color, float) { Globe(s, size); });
}

}  // namespace rf
