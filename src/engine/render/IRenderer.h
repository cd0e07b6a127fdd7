#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rf {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color WithAlpha(float alpha) const {
        return {r, g, b, static_cast<uint8_t>(static_cast<float>(a) * (alpha < 0 ? 0 : alpha > 1 ? 1 : alpha))};
    }
};

struct Vec2 {
    float x = 0, y = 0;
};

// A point in output pixels (origin top left, y down) with its colour;
// triangles interpolate the colours, which gives gradients.
struct Vertex {
    Vec2 position;
    Color color;
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign { Left, Center, Right };

struct Affine2;
class Shapes;

// Where a kept picture lands. A crowd's poses walk about: one image each,
// copied to the nearest whole pixel. A still picture (a room, a panel) stays
// where it is: kept at its place within the pixel, so the copy is the
// picture drawing gives; kept only once drawn alike in two frames running
// (a sliding or fading one never is) and only where copying is cheaper
// than drawing.
enum class KeptPlace { WholePixel, Exact };

// Draws a picture for a renderer that keeps it (IRenderer::DrawPicture):
// the shapes' transform already maps the picture's units to pixels.
class PictureSource {
public:
    virtual void DrawPicture(Shapes& shapes) = 0;

protected:
    ~PictureSource() = default;
};

// What the game draws with. The SDL backend and the headless offscreen image
// implement it; tests use a recording one. Coordinates are output pixels.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    virtual void Clear(Color color) = 0;
    virtual void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    // Draws one line of text with its top at position.y; x is the left edge,
    // the centre or the right edge depending on the alignment.
    virtual void DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign align) = 0;
    virtual Vec2 MeasureText(std::string_view utf8, float pixelSize) = 0;
    // The first character of `utf8` that none of the renderer's fonts has
    // (it would be drawn as a box), or 0 when all are there. A renderer
    // without fonts has nothing to check.
    virtual char32_t MissingGlyph(std::string_view utf8, float pixelSize) {
        (void)utf8;
        (void)pixelSize;
        return 0;
    }
    // Limits drawing to a rectangle; an empty rectangle (w or h 0) removes the limit.
    virtual void SetClip(RectI rect) = 0;

    // A picture drawn alike again and again: a renderer may rasterise it
    // once under `key` (which names everything the picture depends on but
    // its place) and copy it after that. `toPixels` maps the picture's units
    // to output pixels; all of it lies within `extent` (half sizes, in its
    // units) of its origin. False when the renderer does not keep it: the
    // caller then draws it itself.
    virtual bool DrawPicture(uint64_t key, const Affine2& toPixels, Vec2 extent, PictureSource& source,
                             KeptPlace place = KeptPlace::WholePixel) {
        (void)key;
        (void)toPixels;
        (void)extent;
        (void)source;
        (void)place;
        return false;
    }
};

}  // namespace rf
