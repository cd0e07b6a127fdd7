#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/render/IRenderer.h"

namespace rf::test {

// Takes a played game's drawing and keeps only counts: the frame's own
// drawing without the SDL side (its text cache rasterises each new string,
// its software rasteriser makes scratch images), which the platform's tests
// cover. The size is the game window's default.
class CountingRenderer final : public IRenderer {
public:
    int OutputWidth() const override { return 450; }
    int OutputHeight() const override { return 975; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex>, std::span<const int> indices) override {
        triangles += indices.size() / 3;
    }
    void DrawText(std::string_view, Vec2, float, Color, TextAlign) override { ++texts; }
    Vec2 MeasureText(std::string_view utf8, float pixelSize) override {
        return {0.6f * pixelSize * static_cast<float>(utf8.size()), pixelSize};
    }
    void SetClip(RectI) override {}

    std::size_t triangles = 0;
    int texts = 0;
};

}  // namespace rf::test
