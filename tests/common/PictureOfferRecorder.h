#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/Affine2.h"

namespace rf::test {

// A renderer that keeps no picture: it records every picture it was offered
// to keep (its key, its place and how it is placed) and counts the draws
// the caller then makes the plain way.
class PictureOfferRecorder final : public IRenderer {
public:
    struct Offer {
        uint64_t key;
        Affine2 toPixels;
        KeptPlace place;
    };

    int OutputWidth() const override { return 400; }
    int OutputHeight() const override { return 400; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const Vertex>, std::span<const int>) override { ++plainDraws; }
    void DrawText(std::string_view, Vec2, float, Color, TextAlign) override {}
    Vec2 MeasureText(std::string_view, float) override { return {}; }
    void SetClip(RectI) override {}
    bool DrawPicture(uint64_t key, const Affine2& toPixels, Vec2, PictureSource&, KeptPlace place) override {
        offers.push_back({key, toPixels, place});
        return false;
    }

    std::vector<Offer> offers;
    int plainDraws = 0;
};

}  // namespace rf::test
