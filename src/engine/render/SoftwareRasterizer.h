#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/IRenderer.h"

namespace rf {

// Where the four 8-bit channels sit in a 32-bit pixel: the bit offset of
// each (0, 8, 16 or 24, all different). A layout without alpha still has a
// fourth byte; it is written as 255.
struct PixelLayout {
    int rShift = 16;
    int gShift = 8;
    int bShift = 0;
    int aShift = 24;

    bool Valid() const;
    uint32_t Pack(Color c) const;
    Color Unpack(uint32_t pixel) const;
};

// A 32-bit image someone else owns. Rows are `pitch` bytes apart (a
// multiple of 4, at least width * 4).
struct PixelBuffer {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    PixelLayout layout;

    bool Valid() const;
};

// Draws the IRenderer's triangles (per-vertex colour, "source over"
// blending) straight into a pixel buffer. Pixels whose centre lies inside a
// triangle are drawn; a centre exactly on an edge belongs to the triangle
// only for its top and left edges, so triangles sharing an edge cover every
// pixel along it exactly once. Vertex positions keep 1/256 of a pixel.
//
// Faster than a per-pixel barycentric filler because it works in spans: a
// row of one colour is a plain store or one fixed blend, colours that change
// only from row to row are worked out once per row, and two triangles that
// make an upright rectangle are filled as one. Never allocates.
class SoftwareRasterizer {
public:
    struct Counters {
        uint64_t triangles = 0;
        uint64_t rectangles = 0;  // pairs of triangles filled as one rectangle
        uint64_t pixels = 0;
        uint64_t pictures = 0;  // kept pictures copied in (DrawPremultiplied)
    };

    // An invalid buffer makes every draw do nothing.
    void SetTarget(const PixelBuffer& target);
    const PixelBuffer& Target() const { return _target; }
    // Limits drawing to a rectangle; an empty rectangle (w or h 0) removes
    // the limit. Clear ignores it.
    void SetClip(RectI rect) { _clip = rect; }
    RectI Clip() const { return _clip; }

    // Sets every pixel of the target to the colour, alpha included.
    void Clear(Color color);
    // Empty indices take the vertices three by three. An index outside the
    // vertices, or an index count that is not a multiple of 3, draws nothing
    // at all (as SDL does).
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices);
    // Paints `color` through an 8-bit coverage mask (a line of text's
    // glyphs): `width` x `height` values, `stride` bytes a row, its top left
    // pixel at (x, y). Each pixel is blended with the colour's alpha times
    // its coverage; uncovered pixels are left alone. Keeps to the clip.
    void DrawCoverage(int x, int y, const uint8_t* coverage, int width, int height, int stride, Color color);

    // Copies a premultiplied image in the target's layout ("source over"):
    // `width` x `height` pixels, `stride` pixels a row, its top left pixel
    // at (x, y). Transparent pixels are left alone. Keeps to the clip.
    void DrawPremultiplied(int x, int y, const uint32_t* pixels, int width, int height, int stride);
    // The same for an image whose rows are described by runs: row r's runs
    // are runs[rowStarts[r]] up to runs[rowStarts[r + 1]], left to right,
    // and the pixels between them are transparent. Opaque runs are copied
    // as they are, the others blended.
    struct Run {
        uint16_t x = 0, n = 0;
        bool opaque = false;
    };
    void DrawPremultipliedRuns(int x, int y, const uint32_t* pixels, int width, int height, int stride,
                               std::span<const Run> runs, std::span<const uint32_t> rowStarts);
    // The runs of a premultiplied image, appended to `runs` and `rowStarts`
    // (height + 1 entries).
    static void FindRuns(const uint32_t* pixels, int width, int height, int stride, const PixelLayout& layout,
                         std::vector<Run>& runs, std::vector<uint32_t>& rowStarts);

    const Counters& Count() const { return _counters; }

private:
    struct ClipBox {
        int x0, y0, x1, y1;  // x1, y1 exclusive
    };

    ClipBox CurrentClip() const;
    bool TryRectangle(const Vertex* const a[3], const Vertex* const b[3], const ClipBox& clip);
    void Triangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, const ClipBox& clip);

    PixelBuffer _target;
    bool _valid = false;
    RectI _clip;
    Counters _counters;
};

}  // namespace rf
