/*
 * Draws a ring segment from the fill share, working out its two end angles from the direction and
 * then adding round caps.
 */
#include "world/specialrolls/RadialProgressImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Shapes.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace rf {

namespace {
constexpr float kTop = 90.0f;
}

float RadialProgressImage::StartDegrees() const {
    // The start moves and the end stays at the top: fill 0.25 clockwise gives 0 to 90 degrees,
    // counter-clockwise 90 to 180.
    return _clockwise ? kTop - 360.0f * _fill : kTop;
}
float RadialProgressImage::EndDegrees() const {
    return _clockwise ? kTop : kTop + 360.0f * _fill;
}

void RadialProgressImage::Draw(DrawContext& context) {
    if (_fill <= 0.0f || _color.a == 0) return;
    const Node& node = GetNode();
    const Vec2 size = node.Size();
    context.shapes.SetTransform(ArtTransform(context, node.RectMin(), size, false, false));
    context.shapes.SetAlpha(context.alpha);
    const float outer = std::min(size.x, size.y) * 0.5f;
    context.shapes.Arc({0, 0}, outer * (1.0f - kThickness), outer, StartDegrees(), EndDegrees(), _color);
    // Rounded ends on a part ring, so the countdown reads as a moving hand.
    if (_fill < 1.0f) {
        // The caps sit on the ring's centre line and span its thickness: a 100 by 100 node gives
        // outer 50, mid 45 and cap 5.
        const float mid = outer * (1.0f - kThickness * 0.5f);
        const float cap = outer * kThickness * 0.5f;
        for (const float degrees : {StartDegrees(), EndDegrees()}) {
            // Degrees to radians, as cos and sin need.
            const float a = degrees * 0.01745329f;
            context.shapes.Circle({std::cos(a) * mid, std::sin(a) * mid}, cap, _color);
        }
    }
}

}  // namespace rf
