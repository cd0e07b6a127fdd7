#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// Where the pieces under the header stand, in canvas units, so that they
// share the space at every screen scale: the card at the top left (the
// quest panel, or the launch card in its place) and the special roll's
// disc at the right edge.
namespace HudLayout {

inline constexpr float kCardWidth = 760.0f;
inline constexpr float kCardHeight = 180.0f;
// From the canvas's top-left corner to the card's.
inline constexpr float kCardMarginX = 24.0f;
inline constexpr float kCardMarginTop = 300.0f;
// The disc's centre from the right edge, and its size.
inline constexpr float kDiscFromRight = 142.5f;
inline constexpr float kDiscSize = 230.0f;

// The card's scale: 1, less where a larger screen scale leaves it too
// little width.
float CardScale(Vec2 canvas);
// The card's top and bottom edges and right side (canvas coordinates,
// origin at the centre).
float CardTop(Vec2 canvas);
float CardBottom(Vec2 canvas);
float CardRight(Vec2 canvas);
// The disc's centre: under the header beside the card, or under the card
// where the two would meet.
Vec2 DiscCentre(Vec2 canvas);

}  // namespace HudLayout
}  // namespace rf
