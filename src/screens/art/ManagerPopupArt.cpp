/*
 * Draws the manager popup's pictures from plain shapes and registers each drawing function under
 * its name. Shapes are laid around the box's centre with y up, and later shapes cover earlier
 * ones, so the order of calls matters. The three managers share one body from Worker, and each
 * then adds its own hat and props, using Head to find where the hat sits. Only the hire button
 * uses the tint it is given; the other pictures keep their colours.
 */
#include "screens/art/ManagerPopupArt.h"

#include <array>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kInk{62, 39, 35, 255};
constexpr Color kBody{255, 213, 79, 255};
constexpr Color kBodyShade{249, 168, 37, 255};
constexpr Color kGoggleRim{96, 125, 139, 255};
constexpr Color kStrap{69, 90, 100, 255};
constexpr Color kShadow{0, 0, 0, 50};

// A round worker filling a box of width `w` (feet at the bottom), y up.
// `suit` is the overall's colour; the dress of each station goes on top.
void Worker(Shapes& s, float w, Color suit) {
    // Everything hangs on half the width. For a width of 200, r is 100, the feet are at -115 and
    // the body spans -100 to 90.
    const float r = w * 0.5f;
    const float feet = -r * 1.15f;
    s.Ellipse({0, feet}, r * 0.8f, r * 0.12f, kShadow);
    // The legs come before the body, which hides their upper ends.
    s.RoundRect(-r * 0.5f, feet, r * 0.32f, r * 0.4f, r * 0.12f, kBodyShade);
    s.RoundRect(r * 0.18f, feet, r * 0.32f, r * 0.4f, r * 0.12f, kBodyShade);
    s.RadialGradient({0, feet + r * 1.1f}, r * 0.78f, r * 0.95f, kBody, kBodyShade);
    // Overall with a pocket.
    s.RoundRect(-r * 0.55f, feet + r * 0.3f, r * 1.1f, r * 0.5f, r * 0.14f, suit);
    // The bib starts 0.1 r below the top of the trousers, so no gap shows between them. The pocket
    // after it is translucent white and so lightens whatever suit colour was passed.
    s.Rect(-r * 0.38f, feet + r * 0.7f, r * 0.76f, r * 0.24f, suit);
    s.Rect(-r * 0.14f, feet + r * 0.45f, r * 0.28f, r * 0.18f, {255, 255, 255, 70});
    // Goggle and smile.
    s.Rect(-r * 0.78f, feet + r * 1.33f, r * 1.56f, r * 0.16f, kStrap);
    // Rim, eye white and pupil share the strap's middle height; the pupil sits slightly to the
    // right.
    s.Circle({0, feet + r * 1.41f}, r * 0.34f, kGoggleRim);
    s.Circle({0, feet + r * 1.41f}, r * 0.25f, kWhite);
    s.Circle({r * 0.05f, feet + r * 1.41f}, r * 0.11f, kInk);
    // Angles run anticlockwise from the right, so 200 to 340 is the lower part of the ring, a
    // smile.
    s.Arc({0, feet + r * 1.1f}, r * 0.17f, r * 0.23f, 200.0f, 340.0f, kInk);
}

// The height where hats sit: the feet plus 1.9 r, by the same proportions as Worker, so a change
// to the body there must be repeated here. For a width of 200 it gives 75, a little below the
// body's top at 90, so hats overlap the head.
float Head(float w) {
    return -w * 0.575f + w * 0.5f * 1.9f;
}

void CatwalkManager(Shapes& s, Vec2 size) {
    const float w = size.x;
    Worker(s, w, {21, 101, 192, 255});
    // A hard hat and a clipboard.
    const float top = Head(w);
    // An inner radius of 0 makes the arc a filled half disc. The brim drawn next covers its flat
    // lower edge.
    s.Arc({0, top - w * 0.05f}, 0, w * 0.33f, 0, 180, {255, 143, 0, 255});
    s.RoundRect(-w * 0.4f, top - w * 0.08f, w * 0.8f, w * 0.06f, w * 0.03f, {230, 119, 0, 255});
    s.RoundRect(w * 0.22f, -w * 0.38f, w * 0.26f, w * 0.32f, w * 0.03f, {141, 110, 99, 255});
    s.Rect(w * 0.25f, -w * 0.35f, w * 0.2f, w * 0.24f, kWhite);
    // Three lines of writing, going up the page. For a width of 200 they start at -60, -47 and
    // -34, inside a page that spans -70 to -22.
    for (int i = 0; i < 3; ++i)
        s.Rect(w * 0.28f, -w * 0.3f + w * 0.065f * static_cast<float>(i), w * 0.14f, w * 0.02f, {120, 144, 156, 255});
}

void LiftManager(Shapes& s, Vec2 size) {
    const float w = size.x;
    Worker(s, w, {0, 137, 123, 255});
    // A conductor's cap and a big lever handle.
    const float top = Head(w);
    s.RoundRect(-w * 0.28f, top - w * 0.1f, w * 0.56f, w * 0.16f, w * 0.05f, {38, 50, 56, 255});
    // The peak reaches further left than right, so the cap seems turned to the left.
    s.RoundRect(-w * 0.34f, top - w * 0.12f, w * 0.5f, w * 0.05f, w * 0.02f, {55, 71, 79, 255});
    s.Circle({0, top - w * 0.02f}, w * 0.035f, {255, 202, 40, 255});
    s.Line({w * 0.3f, -w * 0.45f}, {w * 0.42f, -w * 0.15f}, w * 0.05f, {120, 144, 156, 255});
    // The knob is centred on the lever's upper end and drawn after it, hiding the cut end.
    s.Circle({w * 0.42f, -w * 0.15f}, w * 0.06f, {229, 57, 53, 255});
}

void ShopManager(Shapes& s, Vec2 size) {
    const float w = size.x;
    Worker(s, w, {123, 31, 162, 255});
    // A bow tie, a top hat and a parcel.
    const float top = Head(w);
    s.Rect(-w * 0.2f, top - w * 0.05f, w * 0.4f, w * 0.04f, {33, 33, 33, 255});
    s.RoundRect(-w * 0.14f, top - w * 0.02f, w * 0.28f, w * 0.2f, w * 0.03f, {33, 33, 33, 255});
    s.Rect(-w * 0.14f, top + w * 0.02f, w * 0.28f, w * 0.035f, {229, 57, 53, 255});
    const float tieY = -w * 0.07f;
    // The two triangles of the tie share the point (0, tieY), which forms the knot.
    const std::array<Vec2, 3> left{{{0, tieY}, {-w * 0.09f, tieY + w * 0.05f}, {-w * 0.09f, tieY - w * 0.05f}}};
    const std::array<Vec2, 3> right{{{0, tieY}, {w * 0.09f, tieY + w * 0.05f}, {w * 0.09f, tieY - w * 0.05f}}};
    s.Polygon(left, {229, 57, 53, 255});
    s.Polygon(right, {229, 57, 53, 255});
    s.RoundRect(-w * 0.5f, -w * 0.5f, w * 0.28f, w * 0.24f, w * 0.02f, {188, 140, 90, 255});
    // The tape runs down the middle of the parcel: both are centred at -0.36 w.
    s.Rect(-w * 0.38f, -w * 0.5f, w * 0.04f, w * 0.24f, {141, 99, 60, 255});
}

}  // namespace

// Call this before anything looks these names up. The drawing functions capture nothing, so they
// depend on no object's lifetime.
void ManagerPopupArt::Register(ArtRegistry& art) {
    art.Register(std::string(kCatwalkManager),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { CatwalkManager(s, size); });
    art.Register(std::string(kLiftManager),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { LiftManager(s, size); });
    art.Register(std::string(kShopManager),
                 [](Shapes& s, const Affine2&, Vec2 size, Color, float) { ShopManager(s, size); });
    // A soft warm glow behind the manager.
    art.Register(std::string(kSpotlight), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // The outer colour has zero alpha, so the glow fades out just at the edge of the box.
        s.RadialGradient({0, 0}, size.x * 0.5f, size.y * 0.5f, {255, 224, 130, 255}, {255, 246, 226, 0});
    });
    // A green pill with a lighter top half and a darker rim; the tint
    // greys it out where needed.
    art.Register(std::string(kHireButton), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = size.y * 0.5f;
        // Multiplies each channel by the tint and keeps the colour's own alpha. White changes
        // nothing; a grey of 128 turns 76, 175, 80 into 38, 87, 40.
        const auto mul = [tint](Color c) {
            return Color{static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                         static_cast<uint8_t>(c.b * tint.b / 255), c.a};
        };
        // The same pill, 8% of the height lower, so only a dark lip shows below the face. It
        // reaches that far outside the box.
        s.RoundRect(x, y - size.y * 0.08f, size.x, size.y, r, mul({46, 125, 50, 255}));
        s.RoundRect(x, y, size.x, size.y, r, mul({76, 175, 80, 255}));
        s.RoundRect(x + r * 0.3f, y + size.y * 0.5f, size.x - r * 0.6f, size.y * 0.38f, r * 0.4f,
                    mul({129, 199, 132, 255}));
    });
    art.Register(std::string(kPricePlate), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f;
        s.RoundRect(x, y, size.x, size.y, size.y * 0.5f, {93, 52, 24, 255});
        // The border is 6 units at any size, and the radius shrinks by the same 6 to keep the
        // curves parallel.
        s.RoundRect(x + 6, y + 6, size.x - 12, size.y - 12, size.y * 0.5f - 6, {121, 72, 38, 255});
    });
    art.Register(std::string(kCoin), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = size.x * 0.5f;
        s.Circle({0, 0}, r, {230, 160, 0, 255});
        s.Circle({0, 0}, r * 0.8f, {255, 202, 40, 255});
        s.Rect(-r * 0.12f, -r * 0.45f, r * 0.24f, r * 0.9f, {230, 160, 0, 255});
    });
}

}  // namespace rf
