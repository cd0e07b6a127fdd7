#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// The game is a portrait column. On a window wider than that column's
// shape the column stands centred at full height and the rest is
// backdrop; a narrower window is filled across its width.
namespace Stage {

// The widest column, as width over height: a phone held upright (the
// default window's 450 × 975), the shape the world and the HUD are laid out
// for; a wider view would cut the first line off the guided first minutes.
inline constexpr float kMaxAspect = 9.0f / 19.5f;

// The column inside an output of `width` × `height` pixels. `maxAspect` 0
// or less: the whole output.
RectI In(int width, int height, float maxAspect = kMaxAspect);

}  // namespace Stage

}  // namespace rf
