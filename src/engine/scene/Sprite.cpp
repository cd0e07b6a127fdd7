/*
 * Draws a named picture in its node's rectangle and supplies the placement, culling and
 * missing-picture helpers that SpineAnimation's drawing uses too. Sprite::Draw first drops what
 * cannot reach the output, then sets the transform and alpha on the shared Shapes, looks the art
 * up, and offers it to the renderer as a keepable picture. If DrawPicture returns false, the art
 * function draws straight to the screen.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/IRenderer.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace rf {

namespace {

// A still picture drawn into the renderer's image.
class StillSource final : public PictureSource {
public:
    StillSource(const ArtRegistry::Draw& draw, Vec2 size, Color tint, float alpha)
        : _draw(draw), _size(size), _tint(tint), _alpha(alpha) {}
    void DrawPicture(Shapes& shapes) override {
        shapes.SetAlpha(_alpha);
        // The transform comes from the Shapes handed in, not from the sprite, so the picture lands
        // where the renderer wants it in its own image.
        _draw(shapes, shapes.Transform(), _size, _tint, _alpha);
    }

private:
    const ArtRegistry::Draw& _draw;
    Vec2 _size;
    Color _tint;
    float _alpha;
};

}  // namespace

void Sprite::SetAlpha(float alpha) {
    // Clamping first keeps the value within a byte; 0.5 becomes 127.5 and is rounded to 128.
    _color.a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

Affine2 ArtTransform(const DrawContext& context, Vec2 rectMin, Vec2 size, bool flipX, bool flipY) {
    // Read from the right: mirror about the origin, move to the rectangle's centre, then go to
    // pixels. Mirroring after the move would throw the picture to the other side of the node's
    // origin.
    return context.toPixels * Affine2::Translation(rectMin.x + size.x * 0.5f, rectMin.y + size.y * 0.5f) *
           Affine2::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
}

void DrawMissingArt(Shapes& shapes, Vec2 size) {
    shapes.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, Color{255, 0, 255, 160});
}

bool ArtOffScreen(const DrawContext& context, Vec2 rectMin, Vec2 size) {
    // Written as a negated test so that a NaN size also counts as having no area.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
    const float grow = std::max(size.x, size.y) * 0.5f;
    const float x0 = rectMin.x - grow, y0 = rectMin.y - grow, x1 = rectMin.x + size.x + grow,
                y1 = rectMin.y + size.y + grow;
    const Affine2& m = context.toPixels;
    // All four corners are needed because a rotation can make any of them the outermost. The
    // upright box around them may be larger than a tilted picture, which costs a needless draw but
    // does not hide one.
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
    const float alpha = context.alpha * Alpha();
    // Most pictures stand still from frame to frame: the renderer may keep
    // them. Everything they depend on goes into the key but their place.
    uint64_t key = MixKey(_artKey, (uint64_t{tint.r} << 16) | (uint64_t{tint.g} << 8) | tint.b);
    // Alpha is part of the key because StillSource draws it into the picture, so each step of a
    // fade has a key of its own.
    key = MixKey(key, FloatBits(alpha));
    key = MixKey(key, (FloatBits(size.x) << 32) | FloatBits(size.y));
    key = MixKey(key, (FloatBits(transform.a) << 32) | FloatBits(transform.b));
    key = MixKey(key, (FloatBits(transform.c) << 32) | FloatBits(transform.d));
    StillSource source(*draw, size, tint, alpha);
    // Half the box again all round, as ArtOffScreen allows for.
    const float grow = std::max(size.x, size.y) * 0.5f;
    if (context.renderer.DrawPicture(key, transform, {size.x * 0.5f + grow, size.y * 0.5f + grow}, source,
                                     KeptPlace::Exact))
        return;
    (*draw)(context.shapes, transform, size, tint, alpha);
}

}  // namespace rf
