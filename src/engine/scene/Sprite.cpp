#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace rf {

void Sprite::SetAlpha(float alpha) {
    _color.a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

Affine2 ArtTransform(const DrawContext& context, Vec2 rectMin, Vec2 size, bool flipX, bool flipY) {
    return context.toPixels * Affine2::Translation(rectMin.x + size.x * 0.5f, rectMin.y + size.y * 0.5f) *
           Affine2::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
}

void DrawMissingArt(Shapes& shapes, Vec2 size) {
    shapes.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, Color{255, 0, 255, 160});
}

void Sprite::Draw(DrawContext& context) {
    const Node& node = GetNode();
    const Vec2 size = node.Size();
    const Affine2 transform = ArtTransform(context, node.RectMin(), size, _flipX, _flipY);
    context.shapes.SetTransform(transform);
    context.shapes.SetAlpha(context.alpha * Alpha());
    const ArtRegistry::Draw* draw = context.art != nullptr ? context.art->Find(_art) : nullptr;
    if (draw == nullptr) {
        DrawMissingArt(context.shapes, size);
        return;
    }
    Color tint = _color;
    tint.a = 255;
    (*draw)(context.shapes, transform, size, tint, context.alpha * Alpha());
}

}  // namespace rf
