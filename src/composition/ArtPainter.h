#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/render/IRenderer.h"
#include "engine/render/Shapes.h"

namespace rf {

// Pixel-space shorthand over the engine's Shapes for the loading screen and
// the world frame: colours per edge, points as lists. Shapes reuses its
// buffers, so drawing allocates nothing once warm.
class ArtPainter {
public:
    explicit ArtPainter(IRenderer& renderer) : _shapes(renderer) {}

    // Keep one painter across frames and point it at the frame's renderer:
    // its buffers then stay grown.
    void Bind(IRenderer& renderer) { _shapes.SetRenderer(renderer); }
    IRenderer& Renderer() { return _shapes.Renderer(); }
    // Maps every point drawn (shapes and the place of texts) afterwards.
    void SetTransform(const Affine2& transform) { _shapes.SetTransform(transform); }

    // A rectangle whose colour runs from `top` to `bottom`.
    void Rect(float x, float y, float w, float h, Color top, Color bottom) {
        _shapes.GradientRect(x, y, w, h, top, bottom);
    }
    void Rect(float x, float y, float w, float h, Color color) { _shapes.Rect(x, y, w, h, color); }
    void RoundRect(float x, float y, float w, float h, float radius, Color color) {
        _shapes.RoundRect(x, y, w, h, radius, color);
    }
    // A disc (or ellipse) whose colour runs from `centre` to `edge`.
    void Ellipse(float cx, float cy, float rx, float ry, Color centre, Color edge) {
        _shapes.RadialGradient({cx, cy}, rx, ry, centre, edge);
    }
    void Circle(float cx, float cy, float r, Color color) { _shapes.Circle({cx, cy}, r, color); }
    // A convex polygon, points in order.
    void Polygon(std::initializer_list<Vec2> points, Color color) {
        _shapes.Polygon(std::span<const Vec2>(points.begin(), points.size()), color);
    }
    void Line(Vec2 a, Vec2 b, float width, Color color) { _shapes.Line(a, b, width, color); }
    // Text is not turned with the transform; only its place moves.
    void DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign align) {
        Renderer().DrawText(utf8, _shapes.Transform().Apply(position), pixelSize, color, align);
    }

private:
    Shapes _shapes;
};

}  // namespace rf
