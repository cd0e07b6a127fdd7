#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// The game is a portrait column. On a window wider than that column's
// shape the column stands centred at full height and the rest is
// backdrop; a narrower window is filled across its width.
namespace Stage {

// The widest column, as width over height (a phone held upright).
inline constexpr float kMaxAspect = 9.0f / 16.0f;

// The column inside an output of `width` × `height` pixels. `maxAspect` 0
// or less: the whole output.
RectI In(int width, int height, float maxAspect = kMaxAspect);

}  // namespace Stage

}  // namespace rf
