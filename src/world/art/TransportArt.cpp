/*
 * Draws the lift, the warehouse room, its panels and buttons, and the delivery man from plain
 * shapes, and helps views build the nodes that show them. TransportArt::Register ties each drawing
 * function to a picture name, and AddSprite puts such a name on a new node. The drawing functions
 * keep no state: they work from the box they are given, centred on the origin with y up, and later
 * shapes cover earlier ones, so the order of calls matters. The remaining helpers create text
 * nodes, sort whole subtrees and test whether a band of the world is near the camera's view.
 */
#include "world/art/TransportArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/OrthographicCamera.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "world/WorldLayout.h"

namespace rf {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kInk{62, 39, 35, 255};
constexpr Color kShadow{0, 0, 0, 55};
constexpr Color kMinion{255, 213, 79, 255};
constexpr Color kMinionShade{249, 168, 37, 255};
constexpr Color kGoggleRim{96, 125, 139, 255};
constexpr Color kStrap{69, 90, 100, 255};
constexpr Color kOveralls{21, 101, 192, 255};
constexpr Color kCoin{255, 193, 7, 255};
constexpr Color kCoinLight{255, 236, 145, 255};

// The tint scales every channel, so a white tint leaves the colour as drawn.
Color Tinted(Color c, Color tint) {
    // Whole-number division rounds down: 200 under a tint of 128 gives 100. Alpha comes from the
    // colour itself, so a tint cannot fade a picture.
    return {static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
            static_cast<uint8_t>(c.b * tint.b / 255), c.a};
}

// A round yellow minion whose feet stand at `feet`, `h` tall, with a hat of
// `hat` colour (alpha 0: none). `step` (−1…1) swings the legs.
void Minion(Shapes& s, Vec2 feet, float h, Color hat, float step) {
    // All parts derive from h: the body's middle lies at 0.578h above the feet and its top at
    // 0.974h. A hat's dome reaches about 1.16h, so a caller with a hat must leave that much room.
    const float r = h * 0.36f;
    const float legW = r * 0.36f, legH = h * 0.2f;
    s.Ellipse({feet.x, feet.y}, r * 1.0f, r * 0.18f, kShadow);
    // The two legs take the step with opposite signs, so they close at 1 and spread at -1.
    s.RoundRect(feet.x - r * 0.55f + step * r * 0.15f, feet.y, legW, legH, legW * 0.4f, kStrap);
    s.RoundRect(feet.x + r * 0.2f - step * r * 0.15f, feet.y, legW, legH, legW * 0.4f, kStrap);
    const Vec2 body{feet.x, feet.y + legH + r * 1.05f};
    // The flat body drawn next covers the middle of this gradient, leaving its outer part as a
    // shaded rim.
    s.RadialGradient({body.x - r * 0.2f, body.y + r * 0.25f}, r * 1.15f, r * 1.3f, kMinion, kMinionShade);
    s.Ellipse(body, r, r * 1.1f, kMinion);
    s.RoundRect(body.x - r * 0.75f, body.y - r * 0.95f, r * 1.5f, r * 0.75f, r * 0.25f, kOveralls);
    s.Rect(body.x - r, body.y + r * 0.3f, r * 2.0f, r * 0.16f, kStrap);
    s.Circle({body.x, body.y + r * 0.38f}, r * 0.42f, kGoggleRim);
    s.Circle({body.x, body.y + r * 0.38f}, r * 0.3f, kWhite);
    s.Circle({body.x + r * 0.06f, body.y + r * 0.36f}, r * 0.13f, kInk);
    // Angles are in degrees, counter-clockwise from the right, so 200 to 340 is the lower curve, a
    // smile.
    s.Arc({body.x, body.y - r * 0.15f}, r * 0.2f, r * 0.28f, 200.0f, 340.0f, kInk);
    if (hat.a != 0) {
        s.Arc({body.x, body.y + r * 0.7f}, 0.0f, r * 0.92f, 0.0f, 180.0f, hat);
        s.RoundRect(body.x - r * 1.05f, body.y + r * 0.62f, r * 2.1f, r * 0.2f, r * 0.1f, hat);
    }
}

void Coin(Shapes& s, Vec2 c, float r) {
    s.Circle(c, r, Color{230, 145, 0, 255});
    s.Circle(c, r * 0.8f, kCoin);
    s.Circle({c.x - r * 0.2f, c.y + r * 0.2f}, r * 0.3f, kCoinLight);
}

void Shaft(Shapes& s, Vec2 size, Color tint) {
    // x is the left edge and negative, so -x is the right edge. The right rail starts at -x -
    // 0.32, its 0.2 inset plus its own 0.12 width, which mirrors the left one: in a shaft 2 wide
    // they cover -0.8 to -0.68 and 0.68 to 0.8.
    const float x = -size.x * 0.5f, y = -size.y * 0.5f;
    s.GradientRect(x, y, size.x, size.y, Tinted({38, 50, 56, 255}, tint), Tinted({55, 71, 79, 255}, tint));
    s.Rect(x, y, 0.1f, size.y, Tinted({84, 110, 122, 255}, tint));
    s.Rect(-x - 0.1f, y, 0.1f, size.y, Tinted({84, 110, 122, 255}, tint));
    for (float rx : {x + 0.2f, -x - 0.32f}) s.Rect(rx, y, 0.12f, size.y, Tinted({144, 164, 174, 255}, tint));
}

void Cabin(Shapes& s, Vec2 size, Color tint) {
    const float w = size.x, h = size.y, x = -w * 0.5f, y = -h * 0.5f;
    s.RoundRect(x, y, w, h, 0.14f, Tinted({230, 126, 34, 255}, tint));
    s.RoundRect(x + 0.06f, y + 0.06f, w - 0.12f, h - 0.12f, 0.12f, Tinted({255, 179, 0, 255}, tint));
    // The window the operator looks out of, with a warm light behind him.
    const float wy = y + 0.55f, wh = h - 1.25f;
    // The window starts 0.55 above the cabin's bottom and ends 0.7 below its top, so the cabin
    // must be taller than 1.25 for it to have any height. Neither the window nor the operator
    // takes the tint.
    s.RoundRect(x + 0.14f, wy, w - 0.28f, wh, 0.1f, {255, 236, 179, 255});
    s.RadialGradient({0.0f, wy + wh * 0.65f}, w * 0.45f, wh * 0.4f, {255, 255, 255, 200}, {255, 255, 255, 0});
    Minion(s, {0.0f, wy + 0.05f}, wh * 0.62f, Color{255, 112, 67, 255}, 0.0f);
    // The cart's floor, where the goods stand.
    s.Rect(x + 0.06f, y + 0.06f, w - 0.12f, 0.5f, Tinted({141, 85, 52, 255}, tint));
    s.Rect(x + 0.06f, y + 0.52f, w - 0.12f, 0.06f, Tinted({93, 64, 55, 255}, tint));
    // The roof with its hook.
    s.RoundRect(x - 0.05f, -y - 0.22f, w + 0.1f, 0.26f, 0.08f, Tinted({191, 54, 12, 255}, tint));
    // The hook stands on the box's top edge and sticks out 0.12 above it, where the cable can meet
    // it.
    s.Rect(-0.06f, -y, 0.12f, 0.12f, {33, 33, 33, 255});
}

// One layer of goods in the cart: a stack of coins in crates.
void CartRow(Shapes& s, Vec2 size) {
    const float x = -size.x * 0.5f, y = -size.y * 0.5f;
    const int crates = 3;
    // Each crate is inset by 0.02 on both sides of its third, which leaves gaps of 0.04. A row 1.5
    // wide has crates of 0.46.
    const float cw = size.x / static_cast<float>(crates);
    for (int i = 0; i < crates; ++i) {
        const float cx = x + cw * static_cast<float>(i);
        s.RoundRect(cx + 0.02f, y, cw - 0.04f, size.y, 0.04f,
                    i % 2 == 0 ? Color{255, 183, 77, 255} : Color{255, 152, 0, 255});
        Coin(s, {cx + cw * 0.5f, 0.0f}, size.y * 0.3f);
    }
}

void Lamp(Shapes& s, Vec2 size, bool up, bool lit) {
    const float r = std::min(size.x, size.y) * 0.5f;
    // The glow reaches half a radius beyond the lamp and must come first, or it would wash over
    // the disc and arrow.
    if (lit) s.RadialGradient({0, 0}, r * 1.5f, r * 1.5f, {255, 241, 118, 170}, {255, 241, 118, 0});
    s.Circle({0, 0}, r, {38, 50, 56, 255});
    s.Circle({0, 0}, r * 0.8f, lit ? Color{102, 187, 106, 255} : Color{96, 105, 110, 255});
    // Turning the sign of dir mirrors the triangle about the x axis, so one set of points serves
    // both arrows.
    const float a = r * 0.45f, dir = up ? 1.0f : -1.0f;
    const std::array<Vec2, 3> tri{Vec2{-a, -a * 0.6f * dir}, Vec2{a, -a * 0.6f * dir}, Vec2{0, a * 0.9f * dir}};
    s.Polygon(tri, lit ? kWhite : Color{160, 166, 170, 255});
}

void Plaque(Shapes& s, Vec2 size, Color tint) {
    const float r = size.y * 0.45f;
    // The shadow hangs 0.04 below the box and is left untinted, so it stays the same under any
    // plaque colour.
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f - 0.04f, size.x, size.y, r, kShadow);
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, Tinted(kInk, tint));
    s.RoundRect(-size.x * 0.5f + 0.05f, -size.y * 0.5f + 0.05f, size.x - 0.1f, size.y - 0.1f, r * 0.8f,
                Tinted({93, 64, 55, 255}, tint));
}

void BarFrame(Shapes& s, Vec2 size) {
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, size.y * 0.5f, {33, 33, 33, 220});
}

void BarFill(Shapes& s, Vec2 size) {
    // An empty bar draws nothing, not even a rounded sliver.
    if (size.x <= 0.0f) return;
    // A bar shorter than it is high needs the smaller radius: 0.1 by 0.3 gets 0.05, not 0.15. The
    // fill is centred in its box, so for a fixed left end the node has to shift as its width
    // changes.
    const float r = std::min(size.y * 0.5f, size.x * 0.5f);
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, {102, 187, 106, 255});
    s.RoundRect(-size.x * 0.5f, 0.0f, size.x, size.y * 0.35f, r * 0.6f, {165, 214, 167, 255});
}

// A fat arrow pointing down at what wants a tap.
void Reminder(Shapes& s, Vec2 size) {
    const float w = size.x, h = size.y;
    const std::array<Vec2, 3> head{Vec2{-w * 0.5f, 0.0f}, Vec2{w * 0.5f, 0.0f}, Vec2{0.0f, -h * 0.5f}};
    s.RoundRect(-w * 0.22f, -0.02f, w * 0.44f, h * 0.5f, w * 0.1f, kWhite);
    // The white head and shaft are the outline; the smaller orange ones go on top.
    s.Polygon(head, kWhite);
    const std::array<Vec2, 3> inner{Vec2{-w * 0.36f, h * 0.04f}, Vec2{w * 0.36f, h * 0.04f}, Vec2{0.0f, -h * 0.4f}};
    s.RoundRect(-w * 0.14f, 0.0f, w * 0.28f, h * 0.44f, w * 0.06f, {255, 111, 0, 255});
    s.Polygon(inner, {255, 111, 0, 255});
}

// The store room: a warm wall with shelves of crates, the ceiling beam, the
// floor and the foundation under it.
void Room(Shapes& s, Vec2 size) {
    const float x = -size.x * 0.5f, bottom = -size.y * 0.5f, top = size.y * 0.5f;
    const LayoutRect room = WorldLayout::Warehouse();
    // Turns the floor's world height into the picture's own height, measured from the middle. If
    // the floor were at -10 and the room's centre at -8, floorY would be -2. This fits only while
    // the picture is centred on the warehouse rectangle and drawn unscaled.
    const float floorY = WorldLayout::kWarehouseFloor - room.CenterY();
    s.GradientRect(x, floorY, size.x, top - floorY, {141, 85, 52, 255}, {198, 130, 80, 255});
    // Planks.
    for (int i = 1; i < 4; ++i) {
        const float py = floorY + (top - floorY) * static_cast<float>(i) / 4.0f;
        s.Rect(x, py, size.x, 0.04f, {120, 72, 44, 120});
    }
    s.GradientRect(x, top - 0.32f, size.x, 0.32f, {78, 52, 46, 255}, {93, 64, 55, 255});
    for (float lx : {-3.0f, 0.6f}) {
        // The cord's top is at top - 0.3, slightly inside the beam that ends at top - 0.32, so no
        // gap shows between them.
        s.Rect(lx - 0.02f, top - 0.75f, 0.04f, 0.45f, {33, 33, 33, 255});
        s.RadialGradient({lx, top - 1.1f}, 1.3f, 0.9f, {255, 236, 179, 120}, {255, 236, 179, 0});
        s.Arc({lx, top - 0.78f}, 0.0f, 0.22f, 180.0f, 360.0f, {255, 213, 79, 255});
    }
    s.GradientRect(x, bottom, size.x, floorY - bottom, {62, 39, 35, 255}, {109, 76, 65, 255});
    // The floor strip's upper edge is exactly floorY and it lies over the foundation, so it has to
    // follow the foundation's gradient.
    s.GradientRect(x, floorY - 0.22f, size.x, 0.22f, {121, 85, 72, 255}, {161, 136, 127, 255});
    for (int i = 0; i < 6; ++i) {
        // Stones 1.5 wide at a pitch of 1.9 leave gaps of 0.4. The upper row is shifted by 0.5 and
        // ends at x + 11.9, so a narrower room would let it run past the right wall.
        const float bx = x + 0.4f + 1.9f * static_cast<float>(i);
        s.RoundRect(bx, bottom + 0.35f, 1.5f, 0.55f, 0.1f, {93, 64, 55, 255});
        s.RoundRect(bx + 0.5f, bottom + 1.05f, 1.5f, 0.55f, 0.1f, {93, 64, 55, 200});
    }
    // Crates stacked on the floor between the two stations.
    const auto crate = [&](float cx, float cy, Color c) {
        s.RoundRect(cx, cy, 0.8f, 0.7f, 0.07f, c);
        s.Rect(cx + 0.08f, cy + 0.32f, 0.64f, 0.07f, {0, 0, 0, 40});
    };
    const Color light{255, 183, 77, 255}, dark{255, 138, 101, 255};
    crate(-1.95f, floorY, light);
    crate(-1.1f, floorY, dark);
    crate(-0.25f, floorY, light);
    // The upper crates sit 0.72 up, just above the 0.7 height of the lower ones, and each
    // straddles the joint between two of them.
    crate(-1.52f, floorY + 0.72f, dark);
    crate(-0.67f, floorY + 0.72f, light);
    // The lower coins have their centres one radius above the floor, so they rest on it, and they
    // touch each other at x = 1.01. The third lies on top.
    Coin(s, {0.85f, floorY + 0.16f}, 0.16f);
    Coin(s, {1.15f, floorY + 0.14f}, 0.14f);
    Coin(s, {1.0f, floorY + 0.4f}, 0.15f);
}

// The sign's board; its rivets are pictures of their own (kSignRivet), so
// the title is laid out, and checked, clear of them.
void Sign(Shapes& s, Vec2 size) {
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, 0.18f, kInk);
    // The darker board behind shows as a border 0.07 wide, and the inner radius is smaller to keep
    // that border even round the corners.
    s.RoundRect(-size.x * 0.5f + 0.07f, -size.y * 0.5f + 0.07f, size.x - 0.14f, size.y - 0.14f, 0.14f,
                {93, 64, 55, 255});
}

void SignRivet(Shapes& s, Vec2 size) {
    s.Circle({0, 0}, std::min(size.x, size.y) * 0.5f, {255, 224, 130, 255});
}

void StockPanel(Shapes& s, Vec2 size) {
    const float x = -size.x * 0.5f, y = -size.y * 0.5f;
    s.RoundRect(x, y - 0.05f, size.x, size.y, 0.3f, kShadow);
    s.RoundRect(x, y, size.x, size.y, 0.3f, kInk);
    s.RoundRect(x + 0.07f, y + 0.07f, size.x - 0.14f, size.y - 0.14f, 0.25f, {93, 64, 55, 255});
    // The gauge's empty slots on the right: four bars rising in height
    // (their places are the panel's view's too).
    for (int j = 0; j < 4; ++j) {
        // Counts from the right edge: the last slot ends 0.15 inside it, and each earlier one
        // starts 0.2 further left. The starts run from -x - 0.9 to -x - 0.3, and the heights are
        // 0.25, 0.38, 0.51 and 0.64. A change here must be matched by the bars laid over the
        // slots.
        const float bx = -x - 0.15f - 0.2f * static_cast<float>(3 - j) - 0.15f;
        const float bh = 0.25f + 0.13f * static_cast<float>(j);
        s.RoundRect(bx, y + 0.2f, 0.15f, bh, 0.05f, {62, 39, 35, 255});
    }
}

// The bag of coins at the stock panel's left, a picture of its own so the
// amount beside it is laid out clear of it.
void StockBag(Shapes& s, Vec2 size) {
    // The numbers below are for a box of 0.8, where both scales are 1 and the drawing stays within
    // 0.375 of the middle.
    const float sx = size.x / 0.8f, sy = size.y / 0.8f;
    s.Ellipse({-0.015f * sx, -0.015f * sy}, 0.36f * sx, 0.32f * sy, {161, 136, 127, 255});
    s.Ellipse({-0.015f * sx, 0.295f * sy}, 0.14f * sx, 0.08f * sy, {121, 85, 72, 255});
    // The radius takes the smaller scale, so the coin stays round when the box is stretched.
    Coin(s, {0.225f * sx, -0.225f * sy}, 0.15f * std::min(sx, sy));
}

void GaugeBar(Shapes& s, Vec2 size, Color tint) {
    s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, std::min(size.x, size.y) * 0.3f,
                Tinted({129, 199, 132, 255}, tint));
}

void UpgradeButton(Shapes& s, Vec2 size) {
    const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = 0.22f;
    // The dark copy, 0.08 lower, shows below the face as the button's thick edge and reaches
    // outside the box.
    s.RoundRect(x, y - 0.08f, size.x, size.y, r, {13, 71, 161, 255});
    s.RoundRect(x, y, size.x, size.y, r, {30, 136, 229, 255});
    // The highlight begins at 0.6 of the height and the price strip ends at half the height plus
    // 0.1. They meet exactly when the button is 1 high; on a lower button the strip, drawn last,
    // covers part of the highlight.
    s.RoundRect(x + 0.06f, y + size.y * 0.6f, size.x - 0.12f, size.y * 0.35f, r * 0.8f, {66, 165, 245, 255});
    // The price strip along the bottom half, the time under the price.
    s.RoundRect(x + 0.1f, y + 0.1f, size.x - 0.2f, size.y * 0.5f, r * 0.7f, {227, 242, 253, 255});
}

void LevelUpArrow(Shapes& s, Vec2 size) {
    const float w = size.x, h = size.y;
    // The same build as Reminder turned upwards: white outline first, then the smaller green
    // arrow.
    const std::array<Vec2, 3> head{Vec2{-w * 0.5f, 0.0f}, Vec2{w * 0.5f, 0.0f}, Vec2{0.0f, h * 0.5f}};
    const std::array<Vec2, 3> inner{Vec2{-w * 0.36f, h * 0.05f}, Vec2{w * 0.36f, h * 0.05f}, Vec2{0.0f, h * 0.4f}};
    s.RoundRect(-w * 0.24f, -h * 0.5f, w * 0.48f, h * 0.55f, w * 0.1f, kWhite);
    s.Polygon(head, kWhite);
    s.RoundRect(-w * 0.15f, -h * 0.42f, w * 0.3f, h * 0.5f, w * 0.06f, {67, 160, 71, 255});
    s.Polygon(inner, {67, 160, 71, 255});
}

// A red warning disc with a white rim and an exclamation mark.
void LimitMarker(Shapes& s, Vec2 size) {
    const float r = std::min(size.x, size.y) * 0.5f;
    s.Circle({0.0f, 0.0f}, r, kWhite);
    s.Circle({0.0f, 0.0f}, r * 0.84f, {211, 47, 47, 255});
    // The bar's top is at 0.54r and the dot's bottom at -0.54r, so the mark as a whole is centred
    // in the disc.
    s.RoundRect(-r * 0.13f, -r * 0.12f, r * 0.26f, r * 0.66f, r * 0.12f, kWhite);
    s.Circle({0.0f, -r * 0.4f}, r * 0.14f, kWhite);
}

// A hatch in the yard's ground over the warehouse: the men come up here.
void Hatch(Shapes& s, Vec2 size) {
    const float w = size.x, h = size.y;
    s.RoundRect(-w * 0.5f, -h * 0.5f, w, h * 0.8f, 0.1f, {121, 85, 72, 255});
    // The roof starts 0.02h below the top of the wall to hide the seam, and its eaves reach 0.1w
    // beyond the box on each side.
    s.Polygon(std::array<Vec2, 3>{Vec2{-w * 0.6f, h * 0.28f}, Vec2{w * 0.6f, h * 0.28f}, Vec2{0.0f, h * 0.5f}},
              {191, 54, 12, 255});
    s.RoundRect(-w * 0.25f, -h * 0.5f, w * 0.5f, h * 0.62f, 0.08f, {62, 39, 35, 255});
    s.RoundRect(-w * 0.2f, -h * 0.5f, w * 0.4f, h * 0.55f, 0.06f, {255, 224, 130, 255});
}

// The delivery man: a minion in a cap, with a money bag while he carries
// it to the rocket. Walking bobs him and swings his legs.
void DeliveryMan(Shapes& s, Vec2 size, const ArtPose& pose) {
    // The two flags are independent: on the way to the shop he walks and carries, on the way home
    // he only walks, and in kIdleHome he stands with the bag. With any other animation name he
    // stands empty-handed.
    const bool walking = pose.animation == TransportArt::kWalkToShop || pose.animation == TransportArt::kWalkToHome;
    const bool carrying = pose.animation == TransportArt::kWalkToShop || pose.animation == TransportArt::kIdleHome;
    // The phase makes two full leg swings per unit of pose time. At 0.125 it is a quarter turn, so
    // step is 1 and the hop is at its full 0.06.
    const float phase = pose.time * 2.0f * 3.14159265f * 2.0f;
    const float step = walking ? std::sin(phase) : 0.0f;
    // The absolute value gives a hop for each half swing and never takes him below the ground;
    // standing, he sways by 0.015 either way.
    const float bob = walking ? std::abs(std::sin(phase)) * 0.06f : std::sin(pose.time * 3.0f) * 0.015f;
    // With his cap he is 1.16 times h tall, about 0.95 of the box, which leaves some room for the
    // hop.
    const float h = size.y * 0.82f;
    Minion(s, {0.0f, -size.y * 0.5f + bob}, h, Color{229, 57, 53, 255}, step);
    if (carrying) {
        // The bag uses the same bob as the body, or it would slide against his side.
        const Vec2 bag{size.x * 0.32f, -size.y * 0.5f + h * 0.52f + bob};
        s.Ellipse(bag, 0.22f, 0.2f, {161, 136, 127, 255});
        s.Ellipse({bag.x, bag.y + 0.17f}, 0.08f, 0.05f, {121, 85, 72, 255});
        Coin(s, {bag.x, bag.y - 0.02f}, 0.1f);
    }
}

}  // namespace

// The lambdas capture nothing and the names are copied into strings. Shaft, cabin, plaque and
// gauge bar pass the tint on; the other callbacks ignore it, so tinting their sprites changes
// nothing unless the drawing function takes the colour too.
void TransportArt::Register(ArtRegistry& art) {
    using A = const Affine2&;
    art.Register(std::string(kShaft), [](Shapes& s, A, Vec2 size, Color tint, float) { Shaft(s, size, tint); });
    art.Register(std::string(kCable), [](Shapes& s, A, Vec2 size, Color, float) {
        s.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, {33, 33, 33, 255});
    });
    art.Register(std::string(kCabin), [](Shapes& s, A, Vec2 size, Color tint, float) { Cabin(s, size, tint); });
    art.Register(std::string(kCartRow), [](Shapes& s, A, Vec2 size, Color, float) { CartRow(s, size); });
    // Each lamp state has its own name, so a view changes the lamp by changing its picture.
    art.Register(std::string(kLampUpOn), [](Shapes& s, A, Vec2 size, Color, float) { Lamp(s, size, true, true); });
    art.Register(std::string(kLampUpOff), [](Shapes& s, A, Vec2 size, Color, float) { Lamp(s, size, true, false); });
    art.Register(std::string(kLampDownOn), [](Shapes& s, A, Vec2 size, Color, float) { Lamp(s, size, false, true); });
    art.Register(std::string(kLampDownOff), [](Shapes& s, A, Vec2 size, Color, float) { Lamp(s, size, false, false); });
    art.Register(std::string(kPlaque), [](Shapes& s, A, Vec2 size, Color tint, float) { Plaque(s, size, tint); });
    art.Register(std::string(kBarFrame), [](Shapes& s, A, Vec2 size, Color, float) { BarFrame(s, size); });
    art.Register(std::string(kBarFill), [](Shapes& s, A, Vec2 size, Color, float) { BarFill(s, size); });
    art.Register(std::string(kReminder), [](Shapes& s, A, Vec2 size, Color, float) { Reminder(s, size); });
    art.Register(std::string(kRoom), [](Shapes& s, A, Vec2 size, Color, float) { Room(s, size); });
    art.Register(std::string(kSign), [](Shapes& s, A, Vec2 size, Color, float) { Sign(s, size); });
    art.Register(std::string(kSignRivet), [](Shapes& s, A, Vec2 size, Color, float) { SignRivet(s, size); });
    art.Register(std::string(kStockPanel), [](Shapes& s, A, Vec2 size, Color, float) { StockPanel(s, size); });
    art.Register(std::string(kStockBag), [](Shapes& s, A, Vec2 size, Color, float) { StockBag(s, size); });
    art.Register(std::string(kGaugeBar), [](Shapes& s, A, Vec2 size, Color tint, float) { GaugeBar(s, size, tint); });
    art.Register(std::string(kUpgradeButton), [](Shapes& s, A, Vec2 size, Color, float) { UpgradeButton(s, size); });
    art.Register(std::string(kLevelUpArrow), [](Shapes& s, A, Vec2 size, Color, float) { LevelUpArrow(s, size); });
    art.Register(std::string(kLimitMarker), [](Shapes& s, A, Vec2 size, Color, float) { LimitMarker(s, size); });
    art.Register(std::string(kHatch), [](Shapes& s, A, Vec2 size, Color, float) { Hatch(s, size); });
    // Registered as animated because the animation name and time come with the pose.
    art.RegisterAnimated(std::string(kDeliveryMan), [](Shapes& s, A, Vec2 size, Color, float, const ArtPose& pose) {
        DeliveryMan(s, size, pose);
    });
}

// The position is relative to the parent. The new node is returned so that the caller can go on to
// sort it or add children.
Node& TransportArt::AddSprite(Node& parent, std::string_view name, std::string_view art, Vec2 size, Vec2 at) {
    Node& node = parent.CreateChild(std::string(name));
    node.SetSize(size);
    node.SetLocalPosition(at.x, at.y);
    node.AddComponent<Sprite>(std::string(art));
    return node;
}

// Sets up size, place, font size and colour but leaves the wording to the caller, which is why it
// returns the Text and not its node.
Text& TransportArt::AddText(Node& parent, std::string_view name, Vec2 size, Vec2 at, float fontSize, Color color) {
    Node& node = parent.CreateChild(std::string(name));
    node.SetSize(size);
    node.SetLocalPosition(at.x, at.y);
    Text& text = node.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    return text;
}

// Replaces the layer throughout the subtree and keeps each node's own order. Children added
// afterwards are not covered, so call it once the tree is built.
void TransportArt::SetLayerTree(Node& root, int layer) {
    root.SetSorting(layer, root.OrderInLayer());
    for (std::size_t i = 0; i < root.ChildCount(); ++i) SetLayerTree(root.Child(i), layer);
}

// Shifts the whole subtree by the same amount, so its inner order survives: 2 and 5 moved by 10
// become 12 and 15. Unlike SetLayerTree it adds up, and a second call would make them 22 and 25.
void TransportArt::AddOrderTree(Node& root, int orders) {
    root.SetSorting(root.SortingLayer(), root.OrderInLayer() + orders);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) AddOrderTree(root.Child(i), orders);
}

// Compares heights only; bottom must not exceed top. The margin keeps things alive a little beyond
// the screen, for parts that stick out of their boxes. With the camera at 0 and a half height of
// 8, a band starting at 9 still counts and one starting at 10 does not.
bool TransportArt::InView(const OrthographicCamera& camera, float bottom, float top) {
    const float margin = 1.5f;
    const float y = camera.Position().y, half = camera.OrthographicSize();
    return top >= y - half - margin && bottom <= y + half + margin;
}

}  // namespace rf
