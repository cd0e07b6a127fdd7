/*
 * Turns shapes into indexed triangles held in two shared buffers, then draws them in one go. Begin
 * sets the transform and opacity and clears the buffers, the shape methods append through Add and
 * Triangle, and End draws and clears again. Round shapes ask SegmentsFor how many rim points they
 * need, and convex rims are handed to Shapes::ConvexIndices. Indices count from the start of the
 * vertex buffer, so a shape notes its first vertex before it adds the rest.
 */
#include "world/art/ArtBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Shapes.h"

namespace rf {

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
}

void ArtBatch::Begin(const Affine2& toPixels, float alpha) {
    _toPixels = toPixels;
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
    _vertices.clear();
    _indices.clear();
}

void ArtBatch::End(IRenderer& renderer) {
    // A picture without triangles costs no draw call.
    if (!_indices.empty()) renderer.DrawTriangles(_vertices, _indices);
    _vertices.clear();
    _indices.clear();
}

int ArtBatch::Add(Vec2 p, Color color) {
    // Adding 0.5 rounds to the nearest step: alpha 255 at an opacity of 0.5 is 127.5 and is stored
    // as 128.
    color.a = static_cast<uint8_t>(static_cast<float>(color.a) * _alpha + 0.5f);
    _vertices.push_back({_toPixels.Apply(p), color});
    return static_cast<int>(_vertices.size()) - 1;
}

void ArtBatch::Triangle(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

void ArtBatch::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    const int i = Add(a, color);
    Add(b, color);
    Add(c, color);
    Add(d, color);
    Triangle(i, i + 1, i + 2);
    Triangle(i, i + 2, i + 3);
}

void ArtBatch::GradientRect(float x, float y, float w, float h, Color atY, Color atYEnd) {
    const int i = Add({x, y}, atY);
    Add({x + w, y}, atY);
    Add({x + w, y + h}, atYEnd);
    Add({x, y + h}, atYEnd);
    Triangle(i, i + 1, i + 2);
    Triangle(i, i + 2, i + 3);
}

void ArtBatch::Polygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    const int first = Add(points[0], color);
    for (std::size_t k = 1; k < points.size(); ++k) Add(points[k], color);
    // A fan from the first point, which is why the outline has to be convex. Five points give
    // three triangles.
    for (int k = 1; k + 1 < static_cast<int>(points.size()); ++k) Triangle(first, first + k, first + k + 1);
}

void ArtBatch::Dome(Vec2 centre, float rx, float ry, Color color, int segments) {
    // The 0.5 stands for half a turn. Two segments are the least that leave a point off the flat
    // side; with one, the dome would have no area.
    segments = std::max(SegmentsFor(std::max(rx, ry), 0.5f, segments), 2);
    // The rim alone: its ends close it along the flat side.
    const int first = static_cast<int>(_vertices.size());
    for (int k = 0; k <= segments; ++k) {
        const float a = static_cast<float>(k) * 180.0f / static_cast<float>(segments) * kDegrees;
        Add({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry}, color);
    }
    Shapes::ConvexIndices(_vertices, first, segments + 1, _indices);
}

int ArtBatch::SegmentsFor(float radius, float turns, int asked) const {
    if (asked > 0) return asked;
    // The longer of the two transformed unit axes, so an uneven stretch is judged by its larger
    // side.
    const float scale = std::max(std::hypot(_toPixels.a, _toPixels.b), std::hypot(_toPixels.c, _toPixels.d));
    // About one rim point every 6 pixels.
    const float pixels = 2.0f * 3.14159265f * std::abs(radius) * scale * turns;
    // A full circle of radius 0.5 at 100 pixels per unit has a rim of about 314 pixels; divided by
    // 6 and rounded up, that makes 53 points. A full turn gets at least 8, a part of one at least
    // 2, and neither more than 64. A caller's own positive count skips these limits.
    return std::clamp(static_cast<int>(std::ceil(pixels / 6.0f)), turns >= 1.0f ? 8 : 2, 64);
}

void ArtBatch::Line(Vec2 a, Vec2 b, float width, Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Written this way round, the test turns away a NaN length as well as the zero that would be
    // divided by below.
    if (!(len > 0.0f)) return;
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    Quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, color);
}

void ArtBatch::RadialGradient(Vec2 centre, float rx, float ry, Color inner, Color outer, int segments) {
    segments = std::max(SegmentsFor(std::max(rx, ry), 1.0f, segments), 3);
    // One flat colour needs no centre vertex, so the rim alone is triangulated.
    if (inner.r == outer.r && inner.g == outer.g && inner.b == outer.b && inner.a == outer.a) {
        const int first = static_cast<int>(_vertices.size());
        for (int k = 0; k < segments; ++k) {
            const float a = static_cast<float>(k) * 360.0f / static_cast<float>(segments) * kDegrees;
            Add({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry}, outer);
        }
        Shapes::ConvexIndices(_vertices, first, segments, _indices);
        return;
    }
    // The colour runs from the centre: a fan.
    const int c = Add(centre, inner);
    for (int k = 0; k < segments; ++k) {
        const float a = static_cast<float>(k) * 360.0f / static_cast<float>(segments) * kDegrees;
        Add({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry}, outer);
    }
    // The modulo closes the fan: with 8 segments the last triangle joins rim points 8 and 1.
    for (int k = 0; k < segments; ++k) Triangle(c, c + 1 + k, c + 1 + (k + 1) % segments);
}

void ArtBatch::Arc(Vec2 centre, float innerRadius, float outerRadius, float startDegrees, float endDegrees, Color color,
                   int segments) {
    segments = std::max(SegmentsFor(outerRadius, std::abs(endDegrees - startDegrees) / 360.0f, segments), 1);
    const int first = static_cast<int>(_vertices.size());
    for (int k = 0; k <= segments; ++k) {
        const float t =
            startDegrees + (endDegrees - startDegrees) * static_cast<float>(k) / static_cast<float>(segments);
        const float a = t * kDegrees;
        Add({centre.x + std::cos(a) * innerRadius, centre.y + std::sin(a) * innerRadius}, color);
        Add({centre.x + std::cos(a) * outerRadius, centre.y + std::sin(a) * outerRadius}, color);
    }
    for (int k = 0; k < segments; ++k) {
        // Vertices come in pairs, inner then outer: i and i + 1 belong to this step, i + 2 and i +
        // 3 to the next.
        const int i = first + 2 * k;
        Triangle(i, i + 1, i + 3);
        // A pie slice (no inner radius) needs only the outer triangle.
        if (innerRadius > 0.0f) Triangle(i, i + 3, i + 2);
    }
}

void ArtBatch::RoundRect(float x, float y, float w, float h, float radius, Color color) {
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    // Capped at half the shorter side so that the corner arcs cannot overlap: 0.8 on a 2 by 1
    // rectangle becomes 0.5, a capsule.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (!(radius > 0.0f)) {
        Rect(x, y, w, h, color);
        return;
    }
    // One convex rim through the four corners, three steps each.
    constexpr int kCorner = 3;
    const float cx[4] = {x + w - radius, x + radius, x + radius, x + w - radius};
    const float cy[4] = {y + h - radius, y + h - radius, y + radius, y + radius};
    const int first = static_cast<int>(_vertices.size());
    // The corners run counter-clockwise from the one at the largest x and y, in steps of 30
    // degrees, which gives 16 rim points. The straight sides need no points of their own: they are
    // the gaps between one corner's last point and the next one's first.
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= kCorner; ++k) {
            const float a = (static_cast<float>(corner) * 90.0f + static_cast<float>(k) * 90.0f / kCorner) * kDegrees;
            Add({cx[corner] + std::cos(a) * radius, cy[corner] + std::sin(a) * radius}, color);
        }
    }
    Shapes::ConvexIndices(_vertices, first, 4 * (kCorner + 1), _indices);
}

}  // namespace rf
