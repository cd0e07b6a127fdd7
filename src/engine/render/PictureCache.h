#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftwareRasterizer.h"

namespace rf {

// Pictures drawn alike again and again (a crowd's poses, the still pieces
// of the world and the screens), rasterised once into premultiplied images
// in the output's pixel layout and copied to the output after that. A
// picture placed to the whole pixel (KeptPlace::WholePixel) is rasterised
// with its origin on one, so a copy lands at most half a pixel from where
// drawing it would have put it; one kept exactly is rasterised at its place
// within the pixel (the key then names that place too), so its copy covers
// the pixels drawing would. Either is otherwise the same pixels
// (the two may differ by one step of rounding where translucent shapes of
// the picture overlap).
//
// Bounded: at most `maxBytes` of images (the least recently drawn go
// first, never one drawn in this frame or the last, so a full cache does
// not throw out what the next frame draws again), `newPerFrame`
// rasterisations a frame and, for pictures kept exactly, about
// kNewPixelsPerFrame pixels of them. Past those, and for a picture too
// large to keep, Get says no and the caller draws the picture itself, so a
// camera zooming through every scale costs little more than drawing.
class PictureCache {
public:
    struct Image {
        // Where the image's top left pixel lies from the picture's origin.
        int left = 0, top = 0;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;  // premultiplied, width x height
        // Its opaque and translucent runs, row by row (see
        // SoftwareRasterizer::DrawPremultipliedRuns).
        std::vector<SoftwareRasterizer::Run> runs;
        std::vector<uint32_t> rowStarts;
        uint64_t lastUsedFrame = 0;
    };

    // Largest side of a picture placed to the whole pixel, and of one kept
    // exactly (a room of the world is about as wide as the screen).
    static constexpr int kMaxSide = 320;
    static constexpr int kMaxExactSide = 1536;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{40} << 20;
    static constexpr int kDefaultNewPerFrame = 48;
    static constexpr int64_t kNewPixelsPerFrame = int64_t{1} << 19;

    explicit PictureCache(std::size_t maxBytes = kDefaultMaxBytes, int newPerFrame = kDefaultNewPerFrame);

    // The image of the picture under `key`, rasterised by `source` on a
    // miss. `toPixels` is its map to output pixels (only the linear part
    // counts for a picture placed to the whole pixel: the image is the same
    // wherever it is drawn; for one kept exactly its place within the pixel
    // too); all of it lies within `extent` of its origin. Null when the
    // picture is not kept (see above), draws nothing, or reached past its
    // extent. The image's top left pixel goes at Origin() + (left, top).
    const Image* Get(uint64_t key, const Affine2& toPixels, Vec2 extent, const PixelLayout& layout,
                     PictureSource& source, KeptPlace place = KeptPlace::WholePixel);
    // The whole pixel a picture's image is placed from.
    static void Origin(const Affine2& toPixels, KeptPlace place, int& x, int& y);
    // Marks the start of a frame for the budget and the least-recently-used
    // order.
    void NextFrame() {
        ++_frame;
        _newThisFrame = 0;
        _newPixelsThisFrame = 0;
    }
    void Clear();

    std::size_t Bytes() const { return _bytes; }
    std::size_t Size() const { return _images.size(); }
    uint64_t RasterisedCount() const { return _rasterised; }

private:
    // Takes the triangles of a picture into the scratch image.
    class ScratchRenderer final : public IRenderer {
    public:
        explicit ScratchRenderer(SoftwareRasterizer& rasterizer) : _rasterizer(rasterizer) {}
        int OutputWidth() const override { return _rasterizer.Target().width; }
        int OutputHeight() const override { return _rasterizer.Target().height; }
        void Clear(Color color) override { _rasterizer.Clear(color); }
        void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override {
            _rasterizer.DrawTriangles(vertices, indices);
        }
        // A picture with text is not one to keep.
        void DrawText(std::string_view, Vec2, float, Color, TextAlign) override { drewText = true; }
        Vec2 MeasureText(std::string_view, float) override { return {}; }
        void SetClip(RectI rect) override { _rasterizer.SetClip(rect); }

        bool drewText = false;

    private:
        SoftwareRasterizer& _rasterizer;
    };

    // A still picture seen in one frame, waiting to be seen again.
    struct Sighting {
        uint64_t key = 0;
        uint64_t frame = 0;
    };
    static constexpr int kSightingBits = 12;
    static constexpr std::size_t kSightings = std::size_t{1} << kSightingBits;

    static std::size_t CostOf(const Image& image);
    // False when nothing old enough to go is left.
    bool EvictOldest();
    // Whether a still picture has been drawn alike in this frame or the
    // last; notes it otherwise.
    bool SeenBefore(uint64_t key);

    std::size_t _maxBytes;
    int _newPerFrame;
    int _newThisFrame = 0;
    int64_t _newPixelsThisFrame = 0;
    std::vector<Sighting> _sightings = std::vector<Sighting>(kSightings);
    uint64_t _frame = 1;
    uint64_t _rasterised = 0;
    std::size_t _bytes = 0;
    PixelLayout _layout;
    std::unordered_map<uint64_t, Image> _images;
    std::vector<uint32_t> _scratch;
    SoftwareRasterizer _rasterizer;
    ScratchRenderer _scratchRenderer{_rasterizer};
    Shapes _shapes{_scratchRenderer};
};

// A float's bits, to mix into a picture key.
inline uint64_t FloatBits(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// Mixes one more value into a picture key.
inline uint64_t MixKey(uint64_t key, uint64_t value) {
    key ^= value + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    return key * 0xFF51AFD7ED558CCDull;
}

}  // namespace rf
