/*
 * Draws the upgrade popup's pictures: its card, bar, button, badge and ribbon, and the figures
 * that stand for each upgraded value. Every colour passes through one tinting step on its way to
 * the shapes, so a single tint greys or fades a whole picture, and a colour added without that
 * step would stay bright. Coin, worker and arrow are small building blocks placed by centre and
 * size, which the figures combine. All is laid out around the origin with y up, and later shapes
 * cover earlier ones.
 */
#include "screens/art/UpgradePopupArt.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf {

namespace {

// The tint multiplies every colour, so one picture serves enabled and greyed.
Color Tinted(Color c, Color tint) {
    // The product is worked out in int, and adding 127 rounds to the nearest value: 93 under 128
    // is 46.7 and gives 47 where plain division would give 46. A white, opaque tint leaves the
    // colour as it is. Alpha is multiplied as well, so a translucent tint fades the picture.
    const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, tint.a)};
}

constexpr Color kBrown{93, 52, 24, 255};
constexpr Color kCream{255, 250, 238, 255};
constexpr Color kCardEdge{236, 204, 158, 255};
constexpr Color kGold{255, 200, 40, 255};
constexpr Color kGoldDark{214, 140, 20, 255};
constexpr Color kGoldLight{255, 236, 140, 255};
constexpr Color kMinion{255, 214, 48, 255};
constexpr Color kBlue{70, 140, 220, 255};
constexpr Color kSteel{130, 150, 170, 255};
constexpr Color kWhite{255, 255, 255, 255};

// The tint is handed on and applied here, so callers pass it raw. The dark disc below shows as the
// coin's edge and reaches 1.12 r under the centre.
void Coin(Shapes& s, Vec2 c, float r, Color tint) {
    s.Circle({c.x, c.y - r * 0.12f}, r, Tinted(kGoldDark, tint));
    s.Circle(c, r, Tinted(kGold, tint));
    s.Ring(c, r * 0.68f, r * 0.8f, Tinted(kGoldDark, tint));
    s.Circle({c.x - r * 0.3f, c.y + r * 0.3f}, r * 0.18f, Tinted(kGoldLight, tint));
}

void Minion(Shapes& s, Vec2 c, float r, Color tint) {
    s.Circle(c, r, Tinted(kMinion, tint));
    // Overalls, goggle strap and one big eye.
    s.Arc(c, 0.0f, r, 200.0f, 340.0f, Tinted(kBlue, tint));
    // The overall is a wedge whose point lies at the centre. The strap and goggle must follow it:
    // the goggle reaches 0.16 r below the centre and hides that point.
    s.Rect(c.x - r, c.y + r * 0.12f, 2 * r, r * 0.2f, Tinted({60, 60, 60, 255}, tint));
    s.Circle({c.x, c.y + r * 0.22f}, r * 0.38f, Tinted(kSteel, tint));
    s.Circle({c.x, c.y + r * 0.22f}, r * 0.28f, Tinted(kWhite, tint));
    s.Circle({c.x + r * 0.05f, c.y + r * 0.22f}, r * 0.12f, Tinted({70, 45, 20, 255}, tint));
}

// Unlike the coin and the worker, this takes a finished colour, so the caller tints it first. The
// arrow is h high in total and centred on c.
void Arrow(Shapes& s, Vec2 c, float h, Color color) {
    const std::array<Vec2, 3> head{Vec2{c.x, c.y + h * 0.5f}, Vec2{c.x - h * 0.45f, c.y}, Vec2{c.x + h * 0.45f, c.y}};
    s.Polygon(head, color);
    // The shaft rises 0.02 h into the head so no gap shows where they meet.
    s.Rect(c.x - h * 0.18f, c.y - h * 0.5f, h * 0.36f, h * 0.52f, color);
}

// Half the shorter side, so that a figure keeps its proportions and fits in a box that is not
// square.
float Half(Vec2 size) {
    return std::min(size.x, size.y) * 0.5f;
}

}  // namespace

void UpgradePopupArt::Register(ArtRegistry& art) {
    art.Register(std::string(kCard), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = size.y * 0.28f;
        // The same shape 6 units lower leaves a darker lip under the card, outside its box.
        s.RoundRect(x, y - 6.0f, size.x, size.y, r, Tinted(kCardEdge, tint));
        s.RoundRect(x, y, size.x, size.y, r, Tinted(kCream, tint));
    });
    art.Register(std::string(kBarTrack), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = size.y * 0.5f;
        // The rim lies outside the box, so track and fill can be given the same height.
        s.RoundRect(x - 6, y - 6, size.x + 12, size.y + 12, r + 6, Tinted({150, 86, 36, 255}, tint));
        s.RoundRect(x, y, size.x, size.y, r, Tinted({92, 52, 26, 255}, tint));
    });
    art.Register(std::string(kBarFill), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        // An almost empty bar draws nothing rather than a sliver.
        if (size.x <= 0.5f) return;
        const float x = -size.x * 0.5f, y = -size.y * 0.5f;
        // A fill narrower than its height gets half its width as radius, so its ends stay round:
        // 10 by 30 uses 5 instead of 15.
        const float r = std::min(size.y * 0.5f, size.x * 0.5f);
        s.RoundRect(x, y, size.x, size.y, r, Tinted({255, 150, 30, 255}, tint));
        // The gloss is inset 0.4 r at each end; a fill of 100 by 30 has r = 15 and a gloss 88
        // wide, starting 6 units in.
        s.RoundRect(x + r * 0.4f, y + size.y * 0.5f, std::max(0.0f, size.x - r * 0.8f), size.y * 0.3f, size.y * 0.15f,
                    Tinted({255, 214, 90, 255}, tint));
    });
    art.Register(std::string(kButton), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = size.y * 0.3f;
        // The dark copy hangs 10 units below the box and gives the button its thickness, so leave
        // that space free in the layout.
        s.RoundRect(x, y - 10.0f, size.x, size.y, r, Tinted({44, 120, 36, 255}, tint));
        s.RoundRect(x, y, size.x, size.y, r, Tinted({96, 196, 64, 255}, tint));
        // The gloss keeps a fixed 14 units from each side, so the button has to be wider than 28.
        s.RoundRect(x + 14, y + size.y * 0.55f, size.x - 28, size.y * 0.36f, r * 0.7f,
                    Tinted({140, 222, 100, 255}, tint));
    });
    art.Register(std::string(kCoin), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        // Shrunk to 0.9 to leave room for the lower edge: in a box of 100 the radius is 45 and the
        // edge ends at about 50.4.
        Coin(s, {0, 0}, Half(size) * 0.9f, tint);
    });
    art.Register(std::string(kBadge), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size);
        s.Circle({0, -r * 0.06f}, r, Tinted({214, 128, 44, 255}, tint));
        // At 0.9 r the bright face leaves a ring of the darker disc around it as a frame.
        s.RadialGradient({0, 0}, r * 0.9f, r * 0.9f, Tinted({200, 236, 255, 255}, tint),
                         Tinted({120, 190, 240, 255}, tint));
    });
    art.Register(std::string(kMaxRibbon), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float w = size.x * 0.5f, h = size.y * 0.5f;
        const std::array<Vec2, 4> left{Vec2{-w, h * 0.6f}, Vec2{-w + h, 0}, Vec2{-w, -h * 0.6f},
                                       Vec2{-w + h * 1.6f, 0}};
        // The tails come first so that the band covers their inner points. On a ribbon of 400 by
        // 80 the left tail runs from -200 to -136 and the band starts at -160. The band is as wide
        // as the box less its height, so the box must be wider than it is high.
        s.Polygon(std::array<Vec2, 3>{left[0], left[2], left[3]}, Tinted({190, 40, 40, 255}, tint));
        s.Polygon(std::array<Vec2, 3>{Vec2{w, h * 0.6f}, Vec2{w, -h * 0.6f}, Vec2{w - h * 1.6f, 0}},
                  Tinted({190, 40, 40, 255}, tint));
        s.RoundRect(-w + h, -h, size.x - 2 * h, size.y, h * 0.4f, Tinted({230, 66, 56, 255}, tint));
    });

    // Figures.
    art.Register(std::string(kIconCoins), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size) * 0.55f;
        // The two lower coins go first and the top one overlaps them, which makes a heap.
        Coin(s, {-r * 0.55f, -r * 0.35f}, r, tint);
        Coin(s, {r * 0.6f, -r * 0.2f}, r, tint);
        Coin(s, {0, r * 0.55f}, r, tint);
    });
    art.Register(std::string(kIconRate), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size) * 0.9f;
        Coin(s, {-r * 0.15f, -r * 0.1f}, r * 0.8f, tint);
        // The arrow follows the coin and covers its upper right part. Its right corner reaches
        // 0.955 r, still inside the box.
        Arrow(s, {r * 0.55f, r * 0.35f}, r * 0.9f, Tinted({60, 170, 60, 255}, tint));
    });
    art.Register(std::string(kIconMinion), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        Minion(s, {0, 0}, Half(size) * 0.85f, tint);
    });
    art.Register(std::string(kIconCrate), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float h = Half(size) * 0.85f;
        s.RoundRect(-h, -h, 2 * h, 2 * h, h * 0.15f, Tinted({176, 112, 56, 255}, tint));
        // The frame is inset from the crate's edge, and the single brace runs corner to corner
        // across it.
        s.RectOutline(-h * 0.8f, -h * 0.8f, 1.6f * h, 1.6f * h, h * 0.12f, Tinted({120, 70, 30, 255}, tint));
        s.Line({-h * 0.75f, -h * 0.75f}, {h * 0.75f, h * 0.75f}, h * 0.16f, Tinted({120, 70, 30, 255}, tint));
    });
    art.Register(std::string(kIconSpeed), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size) * 0.85f;
        s.Circle({0, 0}, r, Tinted({240, 240, 244, 255}, tint));
        s.Ring({0, 0}, r * 0.82f, r, Tinted(kBlue, tint));
        s.Arc({0, 0}, r * 0.55f, r * 0.75f, 20.0f, 160.0f, Tinted({255, 120, 60, 255}, tint));
        // The needle points about 42 degrees above the right and ends within the coloured band,
        // which runs from 20 to 160 degrees over the top. The hub covers its start.
        s.Line({0, 0}, {r * 0.5f, r * 0.45f}, r * 0.14f, Tinted(kBrown, tint));
        s.Circle({0, 0}, r * 0.14f, Tinted(kBrown, tint));
    });
    art.Register(std::string(kIconLoading), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float h = Half(size) * 0.85f;
        s.RoundRect(-h, -h, 2 * h, h * 1.1f, h * 0.15f, Tinted({176, 112, 56, 255}, tint));
        // The coin's centre is level with the box's top edge at 0.1 h, and the arrow's tip at 0.3
        // h is painted over the coin, so it seems to be pushed in.
        Coin(s, {0, h * 0.1f}, h * 0.4f, tint);
        const std::array<Vec2, 3> down{Vec2{0, h * 0.3f}, Vec2{-h * 0.45f, h * 0.85f}, Vec2{h * 0.45f, h * 0.85f}};
        s.Polygon(down, Tinted({60, 170, 60, 255}, tint));
    });
    art.Register(std::string(kIconCourier), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size);
        s.RoundRect(-r * 0.95f, -r * 0.7f, r * 0.9f, r * 0.8f, r * 0.1f, Tinted({176, 112, 56, 255}, tint));
        // The worker's left side overlaps the crate by 0.15 r, so it stands in front and has to be
        // drawn second.
        Minion(s, {r * 0.35f, 0}, r * 0.55f, tint);
    });
    art.Register(std::string(kIconConveyer), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size) * 0.9f;
        // The belt's top is at -0.43 r and the worker's lowest point at -0.45 r, so it stands on
        // the belt. The rollers sit on the belt's middle line at -0.59 r. Shift one of the three
        // and the others must move too.
        s.RoundRect(-r, -r * 0.75f, 2 * r, r * 0.32f, r * 0.16f, Tinted({70, 70, 80, 255}, tint));
        for (int i = 0; i < 3; ++i)
            s.Circle({-r * 0.66f + r * 0.66f * static_cast<float>(i), -r * 0.59f}, r * 0.1f,
                     Tinted({170, 170, 180, 255}, tint));
        Minion(s, {0, r * 0.05f}, r * 0.5f, tint);
    });
    art.Register(std::string(kIconElevator), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size) * 0.9f;
        // The rope starts at 0.5 r, just under the cabin's top at 0.55 r; the cabin is painted
        // over it and hides the lower end.
        s.Rect(-r * 0.08f, r * 0.5f, r * 0.16f, r * 0.5f, Tinted({80, 80, 90, 255}, tint));
        s.RoundRect(-r * 0.7f, -r * 0.85f, r * 1.4f, r * 1.4f, r * 0.12f, Tinted({214, 110, 40, 255}, tint));
        s.Rect(-r * 0.55f, -r * 0.7f, r * 1.1f, r * 1.0f, Tinted({250, 226, 170, 255}, tint));
        Coin(s, {-r * 0.2f, -r * 0.35f}, r * 0.25f, tint);
        Coin(s, {r * 0.22f, -r * 0.3f}, r * 0.25f, tint);
    });
    art.Register(std::string(kIconWarehouse), [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        const float r = Half(size) * 0.9f;
        const std::array<Vec2, 3> roof{Vec2{-r, r * 0.1f}, Vec2{0, r * 0.8f}, Vec2{r, r * 0.1f}};
        s.Polygon(roof, Tinted({200, 70, 50, 255}, tint));
        // The wall ends at 0.13 r, slightly above the roof's base at 0.1 r, so no gap shows
        // between them.
        s.Rect(-r * 0.8f, -r * 0.85f, r * 1.6f, r * 0.98f, Tinted({236, 200, 140, 255}, tint));
        // The door reaches up to -0.25 r, and the three slats start at -0.75 r, -0.57 r and -0.39
        // r, all within it.
        s.Rect(-r * 0.35f, -r * 0.85f, r * 0.7f, r * 0.6f, Tinted({120, 80, 50, 255}, tint));
        for (int i = 0; i < 3; ++i)
            s.Rect(-r * 0.35f, -r * 0.75f + r * 0.18f * static_cast<float>(i), r * 0.7f, r * 0.05f,
                   Tinted({90, 60, 36, 255}, tint));
    });
}

}  // namespace rf
