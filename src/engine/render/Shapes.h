#pragma once

#include <span>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/Affine2.h"

namespace rf {

// The filled shapes every procedural picture is made of, drawn as triangles
// through an IRenderer. Points are given in a local space that the current
// transform maps to output pixels (the identity draws in pixels), so an art
// function draws in its node's own units. The vertex buffers are reused:
// once they have grown to the largest shape, drawing allocates nothing.
//
// Each call is drawn at once, so shapes and text keep the order of the calls.
class Shapes {
public:
    explicit Shapes(IRenderer& renderer) : _renderer(&renderer) {}

    IRenderer& Renderer() const { return *_renderer; }
    void SetRenderer(IRenderer& renderer) { _renderer = &renderer; }

    void SetTransform(const Affine2& transform) { _transform = transform; }
    const Affine2& Transform() const { return _transform; }
    // Multiplies the alpha of every colour drawn (canvas groups, sprite alpha).
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
    float Alpha() const { return _alpha; }

    void Rect(float x, float y, float w, float h, Color color) { GradientRect(x, y, w, h, color, color); }
    // A vertical gradient: `atY` along the edge at y, `atYEnd` along y + h.
    void GradientRect(float x, float y, float w, float h, Color atY, Color atYEnd);
    void RoundRect(float x, float y, float w, float h, float radius, Color color);
    void Circle(Vec2 centre, float radius, Color color) { RadialGradient(centre, radius, radius, color, color); }
    void Ellipse(Vec2 centre, float rx, float ry, Color color) { RadialGradient(centre, rx, ry, color, color); }
    // An ellipse whose colour runs from `inner` at the centre to `outer` at the rim.
    void RadialGradient(Vec2 centre, float rx, float ry, Color inner, Color outer);
    // A band between two radii from `startDegrees` to `endDegrees`
    // (counter-clockwise in a y-up space); a full turn is a ring.
    void Arc(Vec2 centre, float innerRadius, float outerRadius, float startDegrees, float endDegrees, Color color);
    void Ring(Vec2 centre, float innerRadius, float outerRadius, Color color) {
        Arc(centre, innerRadius, outerRadius, 0.0f, 360.0f, color);
    }
    // A convex polygon, points in order (either winding).
    void Polygon(std::span<const Vec2> points, Color color);
    // A straight band `width` wide from a to b.
    void Line(Vec2 a, Vec2 b, float width, Color color);
    // A closed outline `width` wide centred on the polygon's edges, with
    // mitred corners.
    void PolygonOutline(std::span<const Vec2> points, float width, Color color);
    void RectOutline(float x, float y, float w, float h, float width, Color color);

    // Rim points of a circle of this radius in output pixels: fine enough
    // that no facet shows, bounded for huge or tiny shapes.
    static int SegmentsFor(float radiusPixels);

    // Triangles for the convex polygon of `count` vertices from `first` on
    // (in order round the rim, either winding), appended to `indices`. They
    // are cut top to bottom in output pixels, so each is a thin slice and
    // the rasteriser walks each row of the shape about twice; a fan from
    // one corner would walk the rows of a round shape once per rim point.
    static void ConvexIndices(std::span<const Vertex> vertices, int first, int count, std::vector<int>& indices);

private:
    int Add(Vec2 local, Color color);
    int Segments(float rx, float ry) const;
    void Flush();

    IRenderer* _renderer;
    Affine2 _transform;
    float _alpha = 1.0f;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace rf
