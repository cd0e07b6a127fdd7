/*
 * Registers vector drawings for the quest card, its badge and the two layers of its bar under the
 * names in QuestArt. Each drawing is centred on the origin with y pointing up and scales from the
 * size it is given. Later shapes cover earlier ones, so shadows and rims come first. The tint
 * argument is ignored, so recolouring a sprite does not change these pictures.
 */
#include "quests/art/QuestArt.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf {

namespace {

constexpr Color kEdge{62, 39, 35, 255};
constexpr Color kCardTop{141, 85, 52, 255};
constexpr Color kCardBottom{109, 66, 42, 255};
constexpr Color kGold{255, 193, 7, 255};
constexpr Color kGoldLight{255, 224, 130, 255};
constexpr Color kGreen{124, 179, 66, 255};
constexpr Color kGreenLight{174, 213, 129, 255};

// A five-pointed star as five convex kites, so each is one polygon.
void Star(Shapes& s, Vec2 c, float outer, float inner, Color color) {
    constexpr float kPi = 3.14159265f;
    for (int k = 0; k < 5; ++k) {
        // The first tip points straight up and the others follow 72 degrees apart.
        const float a = kPi * 0.5f + static_cast<float>(k) * 2.0f * kPi / 5.0f;
        // The inner corners lie 36 degrees to either side of the tip, so neighbouring kites share
        // an edge and leave no gap.
        const float l = a - kPi / 5.0f, r = a + kPi / 5.0f;
        const std::array<Vec2, 4> kite{Vec2{c.x, c.y}, Vec2{c.x + inner * std::cos(r), c.y + inner * std::sin(r)},
                                       Vec2{c.x + outer * std::cos(a), c.y + outer * std::sin(a)},
                                       Vec2{c.x + inner * std::cos(l), c.y + inner * std::sin(l)}};
        s.Polygon(kite, color);
    }
}

}  // namespace

void QuestArt::Register(ArtRegistry& art) {
    // The card: a dark rim, a warm wooden face and a lighter top lip.
    art.Register(std::string(kPanel), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, r = size.y * 0.28f;
        // The shadow goes down first, shifted right and down so that it shows past the rim.
        s.RoundRect(x + 6, y - 10, size.x, size.y, r, {0, 0, 0, 70});
        s.RoundRect(x, y, size.x, size.y, r, kEdge);
        s.RoundRect(x + 7, y + 7, size.x - 14, size.y - 14, r - 5, kCardBottom);
        // Starts 45% up and ends 7 below the top, level with the face: at a height of 200 it spans
        // 90 to 193.
        s.RoundRect(x + 7, y + size.y * 0.45f, size.x - 14, size.y * 0.55f - 7, r - 5, kCardTop);
    });
    // A gold medal with a star.
    art.Register(std::string(kBadge), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // The radius comes from the width alone, so the badge expects a square size.
        const float r = size.x * 0.5f;
        s.Circle({0, -r * 0.06f}, r, {0, 0, 0, 60});
        s.Circle({0, 0}, r, kEdge);
        s.RadialGradient({0, 0}, r * 0.86f, r * 0.86f, kGoldLight, kGold);
        s.Ring({0, 0}, r * 0.66f, r * 0.74f, {230, 160, 0, 255});
        Star(s, {0, -r * 0.04f}, r * 0.52f, r * 0.22f, {255, 255, 255, 255});
    });
    art.Register(std::string(kBarBack), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float r = size.y * 0.5f;
        s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, kEdge);
        // Inset and corner radius shrink by the same 5, which keeps the rim equally thick around
        // the ends.
        s.RoundRect(-size.x * 0.5f + 5, -size.y * 0.5f + 5, size.x - 10, size.y - 10, r - 5, {93, 64, 55, 255});
    });
    // The fill keeps its rounded ends down to a sliver.
    art.Register(std::string(kBarFill), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // An empty bar has width 0 and draws nothing.
        if (size.x <= 0.5f) return;
        // A fill 20 wide and 46 high gets a radius of 10 instead of 23, so the corners never
        // exceed the width.
        const float r = std::min(size.y * 0.5f, size.x * 0.5f);
        s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, kGreen);
        // The highlight is left out on a narrow fill: at a height of 46 it appears above a width
        // of 27.6.
        if (size.x > size.y * 0.6f)
            s.RoundRect(-size.x * 0.5f + r * 0.5f, size.y * 0.02f, size.x - r, size.y * 0.3f, size.y * 0.15f,
                        kGreenLight);
    });
}

}  // namespace rf
