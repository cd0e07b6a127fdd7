#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftwareRasterizer.h"

namespace rf {

// Pictures drawn alike again and again (a crowd's poses), rasterised once
// into premultiplied images in the output's pixel layout and copied to the
// output after that. A picture is rasterised with its origin on a whole
// pixel, so a copy lands at most half a pixel from where drawing it would
// have put it, and is otherwise the same pixels (the two may differ by one
// step of rounding where translucent shapes of the picture overlap).
//
// Bounded: at most `maxBytes` of images (the least recently drawn go
// first) and `newPerFrame` rasterisations a frame; past the latter, and for
// a picture wider or taller than kMaxSide, Get says no and the caller draws
// the picture itself, so a camera zooming through every scale costs little
// more than drawing.
class PictureCache {
public:
    struct Image {
        // Where the image's top left pixel lies from the picture's origin.
        int left = 0, top = 0;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;  // premultiplied, width x height
        uint64_t lastUsedFrame = 0;
    };

    static constexpr int kMaxSide = 320;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{12} << 20;
    static constexpr int kDefaultNewPerFrame = 48;

    explicit PictureCache(std::size_t maxBytes = kDefaultMaxBytes, int newPerFrame = kDefaultNewPerFrame);

    // The image of the picture under `key`, rasterised by `source` on a
    // miss. `toPixels` is its map to output pixels (only the linear part
    // counts: the image is the same wherever it is drawn); all of it lies
    // within `extent` of its origin. Null when the picture is not kept (see
    // above), draws nothing, or reached past its extent.
    const Image* Get(uint64_t key, const Affine2& toPixels, Vec2 extent, const PixelLayout& layout,
                     PictureSource& source);
    // Marks the start of a frame for the budget and the least-recently-used
    // order.
    void NextFrame() {
        ++_frame;
        _newThisFrame = 0;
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

    static std::size_t CostOf(const Image& image);
    void EvictOldest();

    std::size_t _maxBytes;
    int _newPerFrame;
    int _newThisFrame = 0;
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

// Mixes one more value into a picture key.
inline uint64_t MixKey(uint64_t key, uint64_t value) {
    key ^= value + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    return key * 0xFF51AFD7ED558CCDull;
}

}  // namespace rf
