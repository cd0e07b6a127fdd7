/*
 * Draws a named picture in its node's rectangle and holds the helpers that other art-drawing
 * components share with it. Draw first drops what ArtOffScreen rules out, then builds the
 * transform, looks the picture up in the registry and calls it, or draws the missing-art box. The
 * helpers work on a rectangle in node units and a context that maps those units to pixels.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/IRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace rf {

void Sprite::SetAlpha(float alpha) {
    // Clamped before the conversion, since a value outside 0 to 255 would not fit the byte; 0.5
    // gives 127.5, which rounds to 128.
    _color.a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

Affine2 ArtTransform(const DrawContext& context, Vec2 rectMin, Vec2 size, bool flipX, bool flipY) {
    // The rightmost factor applies first: the picture is mirrored about its own centre and then
    // moved to the rectangle's centre, so a flip stays in place.
    return context.toPixels * Affine2::Translation(rectMin.x + size.x * 0.5f, rectMin.y + size.y * 0.5f) *
           Affine2::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
}

void DrawMissingArt(Shapes& shapes, Vec2 size) {
    // The box is centred on the origin, so the caller must have set the ArtTransform on the shapes
    // first.
    shapes.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, Color{255, 0, 255, 160});
}

bool ArtOffScreen(const DrawContext& context, Vec2 rectMin, Vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
    // A 100 by 40 rectangle is grown by 50 on all four sides.
    const float grow = std::max(size.x, size.y) * 0.5f;
    const float x0 = rectMin.x - grow, y0 = rectMin.y - grow, x1 = rectMin.x + size.x + grow,
                y1 = rectMin.y + size.y + grow;
    const Affine2& m = context.toPixels;
    // All four corners are mapped because under rotation or mirroring any of them can become the
    // outermost.
    const Vec2 corners[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x0, y1}), m.Apply({x1, y1})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const auto width = static_cast<float>(context.renderer.OutputWidth());
    const auto height = static_cast<float>(context.renderer.OutputHeight());
    return maxX < 0.0f || maxY < 0.0f || minX > width || minY > height;
}

void Sprite::Draw(DrawContext& context) {
    const Node& node = GetNode();
    const Vec2 size = node.Size();
    // Before any drawing work: most of a tall world is beside the camera.
    if (ArtOffScreen(context, node.RectMin(), size)) return;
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
