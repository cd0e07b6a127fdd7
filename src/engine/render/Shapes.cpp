/*
 * Turns shapes into triangle lists and hands each list to the renderer. A shape method rejects
 * degenerate sizes, pushes its points through Add, which applies the transform and alpha, appends
 * indices and ends with Flush. Flush empties both buffers, so every shape's vertices start at
 * index 0, and several methods count on that when they compute indices. Curves take their point
 * count from their size in output pixels, not in local units.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rf {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Vec2 Sub(Vec2 p, Vec2 q) {
    return {p.x - q.x, p.y - q.y};
}
float Length(Vec2 v) {
    return std::hypot(v.x, v.y);
}
}  // namespace

int Shapes::SegmentsFor(float radiusPixels) {
    // Written as a negation so that NaN also takes this branch.
    if (!(radiusPixels > 0.0f)) {
        return 12;
    }
    // About one rim point every 4 pixels.
    const float n = std::ceil(2.0f * kPi * std::min(radiusPixels, 1e6f) / 4.0f);
    // Radius 40 gives ceil(62.8) = 63 points; radius 5 gives 8, raised to 12; radius 100 gives
    // 158, cut to 128. The cap on the radius above keeps the conversion to int in range.
    return std::clamp(static_cast<int>(n), 12, 128);
}

void Shapes::ConvexIndices(std::span<const Vertex> vertices, int first, int count, std::vector<int>& indices) {
    if (count < 3) {
        return;
    }
    auto y = [&](int i) { return vertices[static_cast<std::size_t>(first + i)].position.y; };
    int top = 0;
    for (int i = 1; i < count; ++i) {
        if (y(i) < y(top)) {
            top = i;
        }
    }
    // What is left to cut is the rim from `a` forward to `b`; each step cuts
    // off the triangle at whichever end reaches less far down.
    int a = top, b = (top + count - 1) % count;
    // Yields count - 2 triangles. For the square (0,0), (10,0), (10,10), (0,10), a = 0 and b = 3:
    // vertex 1 is higher than vertex 2, so {0, 1, 3} is cut and a becomes 1, then {1, 2, 3}
    // finishes it.
    for (int left = count; left > 2; --left) {
        const int na = (a + 1) % count, nb = (b + count - 1) % count;
        if (y(na) <= y(nb)) {
            indices.insert(indices.end(), {first + a, first + na, first + b});
            a = na;
        } else {
            indices.insert(indices.end(), {first + a, first + nb, first + b});
            b = nb;
        }
    }
}

int Shapes::Segments(float rx, float ry) const {
    // The larger axis scale decides, so a stretched shape has enough points along its longer
    // direction.
    const float scale = std::max(_transform.ScaleX(), _transform.ScaleY());
    return SegmentsFor(std::max(std::abs(rx), std::abs(ry)) * scale);
}

// Returns the new vertex's index in the buffer, valid until the next Flush.
int Shapes::Add(Vec2 local, Color color) {
    Color c = color;
    if (_alpha < 1.0f) {
        c.a = static_cast<uint8_t>(std::lround(static_cast<float>(c.a) * _alpha));
    }
    _vertices.push_back(Vertex{_transform.Apply(local), c});
    return static_cast<int>(_vertices.size()) - 1;
}

void Shapes::Flush() {
    if (!_indices.empty()) {
        _renderer->DrawTriangles(_vertices, _indices);
    }
    // Clearing keeps the capacity for the next shape, and happens even when nothing was drawn, so
    // no stale vertices shift later indices.
    _vertices.clear();
    _indices.clear();
}

void Shapes::GradientRect(float x, float y, float w, float h, Color atY, Color atYEnd) {
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    const int p = Add({x, y}, atY), q = Add({x + w, y}, atY);
    const int r = Add({x + w, y + h}, atYEnd), s = Add({x, y + h}, atYEnd);
    // Both triangles share the diagonal p to r. When the sides are axis-aligned in output pixels,
    // this is a pair that SoftwareRasterizer::TryRectangle can fill as one rectangle.
    _indices.insert(_indices.end(), {p, q, r, p, r, s});
    Flush();
}

void Shapes::RoundRect(float x, float y, float w, float h, float radius, Color color) {
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    // A radius beyond half the shorter side would make the corners overlap: 100 by 20 with radius
    // 30 uses 10.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0.0f) {
        Rect(x, y, w, h, color);
        return;
    }
    // The rim through the four quarter circles, cut into slices.
    const int perCorner = std::max(2, Segments(r, r) / 4);
    // Centres are listed to match the quarter turns below: angles 0 to 90 degrees point to +x and
    // +y, so the corner at x + w, y + h comes first.
    const float cx[4] = {x + w - r, x + r, x + r, x + w - r};
    const float cy[4] = {y + h - r, y + h - r, y + r, y + r};
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each quarter are included; the straight sides are simply the gaps between
        // one corner's last point and the next one's first.
        for (int i = 0; i <= perCorner; ++i) {
            const float angle =
                (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(perCorner)) * (kPi * 0.5f);
            Add({cx[corner] + r * std::cos(angle), cy[corner] + r * std::sin(angle)}, color);
        }
    }
    ConvexIndices(_vertices, 0, static_cast<int>(_vertices.size()), _indices);
    Flush();
}

void Shapes::RadialGradient(Vec2 centre, float rx, float ry, Color inner, Color outer) {
    if (!(rx > 0.0f) || !(ry > 0.0f)) {
        return;
    }
    const bool uniform = inner.r == outer.r && inner.g == outer.g && inner.b == outer.b && inner.a == outer.a;
    const int n = Segments(rx, ry);
    // With one colour the centre vertex is not needed, so the rim alone is cut into n - 2 slices
    // instead of n fan triangles.
    if (uniform) {
        for (int i = 0; i < n; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            Add({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)}, outer);
        }
        ConvexIndices(_vertices, 0, n, _indices);
        Flush();
        return;
    }
    // The colour runs from the centre: a fan.
    const int c = Add(centre, inner);
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        Add({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)}, outer);
    }
    for (int i = 0; i < n; ++i) {
        // The modulo closes the fan: with n = 12, the last triangle joins rim point 11 back to rim
        // point 0.
        _indices.insert(_indices.end(), {c, c + 1 + i, c + 1 + (i + 1) % n});
    }
    Flush();
}

void Shapes::Arc(Vec2 centre, float innerRadius, float outerRadius, float startDegrees, float endDegrees, Color color) {
    const float inner = std::max(0.0f, innerRadius);
    // The sign survives the clamp, so an end below the start sweeps backwards; more than a full
    // turn is cut to one.
    const float sweep = std::clamp(endDegrees - startDegrees, -360.0f, 360.0f);
    if (!(outerRadius > inner) || sweep == 0.0f) {
        return;
    }
    // The arc gets its share of the full circle's segments: at outer radius 40 and scale 1, a 90
    // degree sweep takes ceil(63 * 90 / 360) = 16.
    const int n = std::max(1, static_cast<int>(std::ceil(static_cast<float>(Segments(outerRadius, outerRadius)) *
                                                         std::abs(sweep) / 360.0f)));
    const float start = startDegrees * kPi / 180.0f;
    const float step = sweep * kPi / 180.0f / static_cast<float>(n);
    // n steps need n + 1 inner and outer pairs. A full ring repeats its first pair at the end, so
    // the indices below need no wrap. With inner radius 0 the inner points meet at the centre and
    // the band becomes a sector.
    for (int i = 0; i <= n; ++i) {
        const float angle = start + step * static_cast<float>(i);
        const float cs = std::cos(angle), sn = std::sin(angle);
        Add({centre.x + inner * cs, centre.y + inner * sn}, color);
        Add({centre.x + outerRadius * cs, centre.y + outerRadius * sn}, color);
    }
    for (int i = 0; i < n; ++i) {
        const int k = 2 * i;
        _indices.insert(_indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
    Flush();
}

void Shapes::Polygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) {
        return;
    }
    for (const Vec2& p : points) {
        Add(p, color);
    }
    ConvexIndices(_vertices, 0, static_cast<int>(points.size()), _indices);
    Flush();
}

void Shapes::Line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = Sub(b, a);
    const float len = Length(d);
    if (!(len > 0.0f) || !(width > 0.0f)) {
        return;
    }
    // Half the width along the normal: from (0,0) to (10,0) with width 4, n is (0,2), giving
    // corners at y = 2 and y = -2. The ends stop flat at a and b.
    const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    const int p = Add({a.x + n.x, a.y + n.y}, color), q = Add({b.x + n.x, b.y + n.y}, color);
    const int r = Add({b.x - n.x, b.y - n.y}, color), s = Add({a.x - n.x, a.y - n.y}, color);
    _indices.insert(_indices.end(), {p, q, r, p, r, s});
    Flush();
}

void Shapes::PolygonOutline(std::span<const Vec2> points, float width, Color color) {
    const int n = static_cast<int>(points.size());
    if (n < 2 || !(width > 0.0f)) {
        return;
    }
    const float half = width * 0.5f;
    for (int i = 0; i < n; ++i) {
        const Vec2 prev = points[static_cast<size_t>((i + n - 1) % n)];
        const Vec2 here = points[static_cast<size_t>(i)];
        const Vec2 next = points[static_cast<size_t>((i + 1) % n)];
        Vec2 e0 = Sub(here, prev), e1 = Sub(next, here);
        // The floor on the lengths keeps coinciding neighbours from dividing by zero.
        const float l0 = std::max(Length(e0), 1e-6f), l1 = std::max(Length(e1), 1e-6f);
        e0 = {e0.x / l0, e0.y / l0};
        e1 = {e1.x / l1, e1.y / l1};
        const Vec2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x};
        Vec2 m{n0.x + n1.x, n0.y + n1.y};
        const float ml = Length(m);
        // The mitre is as long as half / cos(half the turn); a near reversal
        // is capped at four widths rather than shooting off.
        float scale = half;
        if (ml > 1e-4f) {
            m = {m.x / ml, m.y / ml};
            const float cosHalf = m.x * n1.x + m.y * n1.y;
            // At a right angle cosHalf is about 0.707, so width 2 moves the corner points about
            // 1.41 from the corner, which keeps the sides 1 from the edge.
            scale = half / std::max(cosHalf, 0.125f);
        } else {
            // The edge doubles back and the two normals cancel, leaving no mitre direction; the
            // next edge's normal is used at half the width.
            m = n1;
        }
        Add({here.x + m.x * scale, here.y + m.y * scale}, color);
        Add({here.x - m.x * scale, here.y - m.y * scale}, color);
    }
    for (int i = 0; i < n; ++i) {
        // Neighbouring edges reuse the two vertices at their common corner, and the modulo joins
        // the last corner to the first.
        const int k = 2 * i, j = 2 * ((i + 1) % n);
        _indices.insert(_indices.end(), {k, j, j + 1, k, j + 1, k + 1});
    }
    Flush();
}

void Shapes::RectOutline(float x, float y, float w, float h, float width, Color color) {
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // The band straddles the rectangle's edges, so half of `width` lies outside it.
    PolygonOutline(corners, width, color);
}

}  // namespace rf
