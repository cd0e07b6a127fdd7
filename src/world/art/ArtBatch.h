#pragma once

#include <span>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/Affine2.h"

namespace rf {

// Collects a picture's shapes into one triangle list and hands it to the
// renderer in a single call. For pictures drawn many times a frame (a crowd),
// where the cost of each separate draw call adds up. Later shapes cover
// earlier ones, as with Shapes. Its buffers are kept: once they have grown
// to the largest picture, drawing allocates nothing.
class ArtBatch {
public:
    // Starts a picture: points in its own units, mapped by `toPixels`; every
    // colour's alpha is multiplied by `alpha`.
    void Begin(const Affine2& toPixels, float alpha);
    void End(IRenderer& renderer);

    void Rect(float x, float y, float w, float h, Color color) { GradientRect(x, y, w, h, color, color); }
    // A vertical gradient: `atY` along the edge at y, `atYEnd` along y + h.
    void GradientRect(float x, float y, float w, float h, Color atY, Color atYEnd);
    // A convex polygon, points in order.
    void Polygon(std::span<const Vec2> points, Color color);
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);
    void Line(Vec2 a, Vec2 b, float width, Color color);
    // `segments` rim points round the full turn; 0 picks enough for the
    // size on screen.
    void Ellipse(Vec2 centre, float rx, float ry, Color color, int segments = 0) {
        RadialGradient(centre, rx, ry, color, color, segments);
    }
    void Circle(Vec2 centre, float radius, Color color, int segments = 0) {
        Ellipse(centre, radius, radius, color, segments);
    }
    void RadialGradient(Vec2 centre, float rx, float ry, Color inner, Color outer, int segments = 0);
    // The upper half of an ellipse (a hill, a dome).
    void Dome(Vec2 centre, float rx, float ry, Color color, int segments = 0);
    // A band between two radii, degrees counter-clockwise (y up).
    void Arc(Vec2 centre, float innerRadius, float outerRadius, float startDegrees, float endDegrees, Color color,
             int segments = 0);
    void Ring(Vec2 centre, float innerRadius, float outerRadius, Color color) {
        Arc(centre, innerRadius, outerRadius, 0.0f, 360.0f, color);
    }
    // A rectangle with round corners (a capsule when the radius is half the
    // narrower side).
    void RoundRect(float x, float y, float w, float h, float radius, Color color);

    std::size_t VertexCount() const { return _vertices.size(); }

private:
    int Add(Vec2 p, Color color);
    int SegmentsFor(float radius, float turns, int asked) const;
    void Triangle(int a, int b, int c);

    Affine2 _toPixels;
    float _alpha = 1.0f;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace rf
