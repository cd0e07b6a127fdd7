#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"

namespace rf::test {

// Records what is drawn: every triangle batch and every text, in order.
// Text is measured as 0.5 × pixel size per byte, so layouts are exact.
class RecordingRenderer final : public IRenderer {
public:
    struct Batch {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    struct TextCall {
        std::string text;
        Vec2 position;
        float pixelSize = 0;
        Color color;
    };
    // The order of calls: 'T' for a triangle batch, 'S' for a string.
    std::string sequence;
    std::vector<Batch> batches;
    std::vector<TextCall> texts;
    int width = 1125;
    int height = 2250;

    int OutputWidth() const override { return width; }
    int OutputHeight() const override { return height; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override {
        batches.push_back({{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
        sequence.push_back('T');
    }
    void DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign) override {
        texts.push_back({std::string(utf8), position, pixelSize, color});
        sequence.push_back('S');
    }
    Vec2 MeasureText(std::string_view utf8, float pixelSize) override {
        return {0.5f * pixelSize * static_cast<float>(utf8.size()), pixelSize};
    }
    void SetClip(RectI) override {}

    void Reset() {
        sequence.clear();
        batches.clear();
        texts.clear();
    }

    // Summed area of the triangles of one batch (absolute, so either winding counts).
    static float Area(const Batch& b) {
        float sum = 0;
        for (std::size_t i = 0; i + 2 < b.indices.size(); i += 3) {
            const Vec2 p = b.vertices[static_cast<std::size_t>(b.indices[i])].position;
            const Vec2 q = b.vertices[static_cast<std::size_t>(b.indices[i + 1])].position;
            const Vec2 r = b.vertices[static_cast<std::size_t>(b.indices[i + 2])].position;
            sum += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return sum;
    }
};

// Counts draw calls only; keeps nothing, so it allocates nothing.
class CountingRenderer final : public IRenderer {
public:
    long triangles = 0;
    long texts = 0;
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 1920; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex>, std::span<const int> indices) override {
        triangles += static_cast<long>(indices.size() / 3);
    }
    void DrawText(std::string_view, Vec2, float, Color, TextAlign) override { ++texts; }
    Vec2 MeasureText(std::string_view utf8, float pixelSize) override {
        return {0.5f * pixelSize * static_cast<float>(utf8.size()), pixelSize};
    }
    void SetClip(RectI) override {}
};

}  // namespace rf::test
