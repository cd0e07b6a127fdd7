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
    return image.pixels.size() * sizeof(uint32_t) + image.runs.size() * sizeof(SoftwareRasterizer::Run) +
           image.rowStarts.size() * sizeof(uint32_t) + sizeof(Image) + 32;
}

void PictureCache::Clear() {
    _images.clear();
    _bytes = 0;
}

bool PictureCache::EvictOldest() {
    auto oldest = _images.end();
    for (auto it = _images.begin(); it != _images.end(); ++it) {
        if (oldest == _images.end() || it->second.lastUsedFrame < oldest->second.lastUsedFrame) oldest = it;
    }
    if (oldest == _images.end() || oldest->second.lastUsedFrame + 1 >= _frame) return false;
    _bytes -= CostOf(oldest->second);
    _images.erase(oldest);
    return true;
}

bool PictureCache::SeenBefore(uint64_t key) {
    // Two slots a key: the top bits of a multiplicative hash (they depend
    // on every bit of the key) pick the pair, and a newcomer takes the one
    // seen longer ago, so two still pictures whose keys meet both get kept.
    const std::size_t pair =
        static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSightingBits)) & ~std::size_t{1};
    Sighting* slots = &_sightings[pair];
    for (int i = 0; i < 2; ++i) {
        if (slots[i].key != key) continue;
        const bool recent = slots[i].frame + 1 >= _frame;
        slots[i].frame = _frame;
        return recent;
    }
    slots[slots[0].frame <= slots[1].frame ? 0 : 1] = {key, _frame};
    return false;
}

void PictureCache::Origin(const Affine2& toPixels, KeptPlace place, int& x, int& y) {
    if (place == KeptPlace::WholePixel) {
        x = static_cast<int>(std::lround(toPixels.tx));
        y = static_cast<int>(std::lround(toPixels.ty));
        return;
    }
    // The pixel the origin lies in.
    x = static_cast<int>(std::floor(toPixels.tx));
    y = static_cast<int>(std::floor(toPixels.ty));
}

const PictureCache::Image* PictureCache::Get(uint64_t key, const Affine2& toPixels, Vec2 extent,
                                             const PixelLayout& layout, PictureSource& source, KeptPlace place) {
    if (!SameLayout(layout, _layout)) {
        Clear();
        _layout = layout;
    }
    const bool exact = place == KeptPlace::Exact;
    // Where the origin lies within its pixel: the picture is rasterised
    // there, so its vertices land where drawing would put them.
    float phaseX = 0.0f, phaseY = 0.0f;
    if (exact) {
        if (!(std::abs(toPixels.tx) < 1e6f) || !(std::abs(toPixels.ty) < 1e6f)) return nullptr;
        int ox = 0, oy = 0;
        Origin(toPixels, place, ox, oy);
        phaseX = toPixels.tx - static_cast<float>(ox);
        phaseY = toPixels.ty - static_cast<float>(oy);
        key = MixKey(key, (FloatBits(phaseX) << 32) | FloatBits(phaseY));
    }
    if (auto it = _images.find(key); it != _images.end()) {
        it->second.lastUsedFrame = _frame;
        return it->second.width > 0 ? &it->second : nullptr;
    }
    if (_newThisFrame >= _newPerFrame || !layout.Valid()) return nullptr;
    if (exact && !SeenBefore(key)) return nullptr;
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
    const float maxSide = static_cast<float>(exact ? kMaxExactSide : kMaxSide);
    if (!(maxX - minX <= 2.0f * maxSide) || !(maxY - minY <= 2.0f * maxSide)) return nullptr;
    const int x0 = static_cast<int>(std::floor(minX)) - kMargin, y0 = static_cast<int>(std::floor(minY)) - kMargin;
    // A picture kept exactly lies up to a pixel further right and down.
    const int grow = exact ? 1 : 0;
    const int w = static_cast<int>(std::ceil(maxX)) + kMargin + grow - x0,
              h = static_cast<int>(std::ceil(maxY)) + kMargin + grow - y0;
    const int64_t area = int64_t{w} * h;
    if (exact) {
        if (_newPixelsThisFrame > 0 && _newPixelsThisFrame + area > kNewPixelsPerFrame) return nullptr;
        // Room for it before the work: a full cache of pictures in use
        // keeps them rather than rasterising what it cannot keep.
        const std::size_t most = static_cast<std::size_t>(area) * sizeof(uint32_t) + sizeof(Image) + 32;
        while (_bytes + most > _maxBytes && EvictOldest()) {
        }
        if (_bytes + most > _maxBytes) return nullptr;
        _newPixelsThisFrame += area;
    }

    ++_newThisFrame;
    ++_rasterised;
    _scratch.assign(static_cast<std::size_t>(area), 0u);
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
    local.tx = phaseX - static_cast<float>(x0);
    local.ty = phaseY - static_cast<float>(y0);
    _shapes.SetTransform(local);
    _shapes.SetAlpha(1.0f);
    const SoftwareRasterizer::Counters before = _rasterizer.Count();
    source.DrawPicture(_shapes);
    const SoftwareRasterizer::Counters& after = _rasterizer.Count();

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
    // Copying a still picture costs about its box's pixels; drawing it, a
    // set-up per triangle (worth some hundreds of pixels) and every pixel
    // its shapes write. A picture of a few large shapes draws as fast as it
    // copies, and is not kept.
    const int64_t box = int64_t{std::max(bx1 - bx0, 0)} * std::max(by1 - by0, 0);
    const int64_t drawing = static_cast<int64_t>(after.triangles - before.triangles) * 400 +
                            static_cast<int64_t>(after.pixels - before.pixels);
    const bool worth = !exact || drawing > box + box / 2;
    Image image;
    image.lastUsedFrame = _frame;
    const int side = exact ? kMaxExactSide : kMaxSide;
    const bool overflow = bx0 == 0 || by0 == 0 || bx1 == w || by1 == h;
    if (worth && bx0 < bx1 && !overflow && !_scratchRenderer.drewText && bx1 - bx0 <= side && by1 - by0 <= side) {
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
        SoftwareRasterizer::FindRuns(image.pixels.data(), image.width, image.height, image.width, layout, image.runs,
                                     image.rowStarts);
    }
    // A picture not kept is remembered too (an empty image), so it is not
    // tried again every frame.
    const std::size_t cost = CostOf(image);
    while (_bytes + cost > _maxBytes && EvictOldest()) {
    }
    if (_bytes + cost > _maxBytes) return nullptr;
    auto [it, inserted] = _images.emplace(key, std::move(image));
    _bytes += CostOf(it->second);
    return it->second.width > 0 ? &it->second : nullptr;
}

}  // namespace rf
