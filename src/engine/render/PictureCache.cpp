#include "engine/render/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Affine2.h"

namespace rf {

namespace {

// Blank pixels round the extent: a picture that reaches them reached past
// its extent and is not kept (its image would be cut).
constexpr int kMargin = 2;

bool SameLayout(const PixelLayout& a, const PixelLayout& b) {
    return a.rShift == b.rShift && a.gShift == b.gShift && a.bShift == b.bShift && a.aShift == b.aShift;
}

}  // namespace

PictureCache::PictureCache(std::size_t maxBytes, int newPerFrame)
    : _maxBytes(maxBytes), _newPerFrame(std::max(newPerFrame, 0)) {}

std::size_t PictureCache::CostOf(const Image& image) {
    return image.pixels.size() * sizeof(uint32_t) + sizeof(Image) + 32;
}

void PictureCache::Clear() {
    _images.clear();
    _bytes = 0;
}

void PictureCache::EvictOldest() {
    auto oldest = _images.end();
    for (auto it = _images.begin(); it != _images.end(); ++it) {
        if (oldest == _images.end() || it->second.lastUsedFrame < oldest->second.lastUsedFrame) oldest = it;
    }
    if (oldest == _images.end()) return;
    _bytes -= CostOf(oldest->second);
    _images.erase(oldest);
}

const PictureCache::Image* PictureCache::Get(uint64_t key, const Affine2& toPixels, Vec2 extent,
                                             const PixelLayout& layout, PictureSource& source) {
    if (!SameLayout(layout, _layout)) {
        Clear();
        _layout = layout;
    }
    if (auto it = _images.find(key); it != _images.end()) {
        it->second.lastUsedFrame = _frame;
        return it->second.width > 0 ? &it->second : nullptr;
    }
    if (_newThisFrame >= _newPerFrame || !layout.Valid()) return nullptr;
    // The extent's box in pixels round the origin.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Vec2 corner :
         {Vec2{-extent.x, -extent.y}, Vec2{extent.x, -extent.y}, Vec2{-extent.x, extent.y}, Vec2{extent.x, extent.y}}) {
        const Vec2 p = toPixels.ApplyVector(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!(maxX - minX <= 2.0f * kMaxSide) || !(maxY - minY <= 2.0f * kMaxSide)) return nullptr;
    const int x0 = static_cast<int>(std::floor(minX)) - kMargin, y0 = static_cast<int>(std::floor(minY)) - kMargin;
    const int w = static_cast<int>(std::ceil(maxX)) + kMargin - x0,
              h = static_cast<int>(std::ceil(maxY)) + kMargin - y0;

    ++_newThisFrame;
    ++_rasterised;
    _scratch.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    PixelBuffer buffer;
    buffer.pixels = _scratch.data();
    buffer.width = w;
    buffer.height = h;
    buffer.pitch = w * 4;
    buffer.layout = layout;
    _rasterizer.SetTarget(buffer);
    _rasterizer.SetClip({});
    _scratchRenderer.drewText = false;
    Affine2 local = toPixels;
    local.tx = static_cast<float>(-x0);
    local.ty = static_cast<float>(-y0);
    _shapes.SetTransform(local);
    _shapes.SetAlpha(1.0f);
    source.DrawPicture(_shapes);

    // The covered pixels' box.
    const uint32_t alphaMask = 0xFFu << layout.aShift;
    int bx0 = w, by0 = h, bx1 = 0, by1 = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = _scratch.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if ((row[x] & alphaMask) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        bx0 = std::min(bx0, first);
        bx1 = std::max(bx1, last + 1);
        by0 = std::min(by0, y);
        by1 = y + 1;
    }
    Image image;
    image.lastUsedFrame = _frame;
    const bool overflow = bx0 == 0 || by0 == 0 || bx1 == w || by1 == h;
    if (bx0 < bx1 && !overflow && !_scratchRenderer.drewText && bx1 - bx0 <= kMaxSide && by1 - by0 <= kMaxSide) {
        image.left = x0 + bx0;
        image.top = y0 + by0;
        image.width = bx1 - bx0;
        image.height = by1 - by0;
        image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y) {
            const uint32_t* from = _scratch.data() + static_cast<std::size_t>(by0 + y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(bx0);
            std::copy_n(from, image.width,
                        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width));
        }
    }
    // A picture not kept is remembered too (an empty image), so it is not
    // tried again every frame.
    const std::size_t cost = CostOf(image);
    while (!_images.empty() && _bytes + cost > _maxBytes) EvictOldest();
    auto [it, inserted] = _images.emplace(key, std::move(image));
    _bytes += CostOf(it->second);
    return it->second.width > 0 ? &it->second : nullptr;
}

}  // namespace rf
