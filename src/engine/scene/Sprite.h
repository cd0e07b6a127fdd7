#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/IRenderer.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/Component.h"

namespace rf {

class Shapes;

// A named picture drawn in its node's rectangle, tinted, faded and
// optionally mirrored. A name the art registry does not know is drawn as a
// magenta box, so a missing picture shows instead of vanishing.
class Sprite : public Component {
public:
    explicit Sprite(std::string art = {}) : _art(std::move(art)), _artKey(std::hash<std::string>{}(_art)) {}

    const std::string& Art() const { return _art; }
    void SetArt(std::string_view art) {
        if (art == _art) return;
        _art.assign(art);
        _artKey = std::hash<std::string>{}(_art);
    }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return static_cast<float>(_color.a) / 255.0f; }
    // Replaces the alpha, keeping red, green and blue.
    void SetAlpha(float alpha);
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlip(bool x, bool y) {
        _flipX = x;
        _flipY = y;
    }

    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    std::string _art;
    uint64_t _artKey;
    Color _color{255, 255, 255, 255};
    bool _flipX = false;
    bool _flipY = false;
};

// The transform an art function gets for a node: the node's rectangle
// centred on the origin, mirrored as asked.
Affine2 ArtTransform(const DrawContext& context, Vec2 rectMin, Vec2 size, bool flipX, bool flipY);
void DrawMissingArt(Shapes& shapes, Vec2 size);
// Whether a picture in this rectangle (node units) cannot reach the output:
// the rectangle, grown by half its larger side all round for pictures that
// overhang their box, lies wholly beside the screen. A rectangle without
// area is never off screen: its picture's extent is unknown.
bool ArtOffScreen(const DrawContext& context, Vec2 rectMin, Vec2 size);

}  // namespace rf
