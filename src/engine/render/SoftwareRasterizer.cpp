#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rf {

namespace {

// Vertex positions in 1/256 pixel.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;
constexpr int64_t kHalf = kSub / 2;
// Beyond a million pixels the edge arithmetic could overflow; such
// triangles are not drawn.
constexpr float kMaxCoordinate = 1048576.0f;

constexpr uint32_t kLanes = 0x00ff00ffu;

bool ToFixed(float v, int64_t& out) {
    if (!(std::abs(v) <= kMaxCoordinate)) return false;  // also NaN
    const double scaled = static_cast<double>(v) * static_cast<double>(kSub);
    out = static_cast<int64_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    return true;
}

int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    if (q * d < n) ++q;
    return q;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    if (q * d > n) --q;
    return q;
}

bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

uint32_t* Row(const PixelBuffer& target, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                       static_cast<std::ptrdiff_t>(y) * target.pitch);
}

// round(x / 255) in both 16-bit lanes at once, for x up to 255 * 255.
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// "Source over" of one colour: the source is packed with 255 in its alpha
// byte, so the destination's alpha comes out as a + da * (1 - a) along with
// the colour channels, whatever byte it sits in.
struct FixedBlend {
    uint32_t srcLo = 0, srcHi = 0, inverse = 0;

    FixedBlend() = default;
    FixedBlend(uint32_t packedOpaque, uint32_t alpha)
        : srcLo((packedOpaque & kLanes) * alpha), srcHi(((packedOpaque >> 8) & kLanes) * alpha), inverse(255 - alpha) {}

    inline uint32_t Over(uint32_t d) const {
        const uint32_t lo = Div255Lanes(srcLo + (d & kLanes) * inverse);
        const uint32_t hi = Div255Lanes(srcHi + ((d >> 8) & kLanes) * inverse);
        return lo | (hi << 8);
    }
};

// The compiler leaves std::fill_n on 32-bit values a store at a time; most
// of a frame's pixels are opaque fills, so they go 16 at a time here.
void FillSpan(uint32_t* p, int n, uint32_t value) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 16 <= n; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 12), v);
    }
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = value;
}

void BlendSpan(uint32_t* p, int n, const FixedBlend& blend) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, one channel per 16-bit lane: every product
    // and sum of the blend stays below 65536.
    if (n >= 4) {
        const uint32_t srcPixelLo = blend.srcLo, srcPixelHi = blend.srcHi;
        const __m128i src =
            _mm_set_epi16(static_cast<short>(srcPixelHi >> 16), static_cast<short>(srcPixelLo >> 16),
                          static_cast<short>(srcPixelHi & 0xffff), static_cast<short>(srcPixelLo & 0xffff),
                          static_cast<short>(srcPixelHi >> 16), static_cast<short>(srcPixelLo >> 16),
                          static_cast<short>(srcPixelHi & 0xffff), static_cast<short>(srcPixelLo & 0xffff));
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(blend.inverse));
        const __m128i half = _mm_set1_epi16(128);
        const __m128i zero = _mm_setzero_si128();
        auto mix = [&](__m128i d) {
            __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, inverse), src), half);
            return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        };
        for (; i + 4 <= n; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i lo = mix(_mm_unpacklo_epi8(d, zero)), hi = mix(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < n; ++i) p[i] = blend.Over(p[i]);
}

// How a shape's colour varies: not at all, only from row to row, or along
// the row as well. Colour planes are in output pixels.
struct Paint {
    enum class Kind { Uniform, PerRow, Gradient };
    Kind kind = Kind::Uniform;
    bool opaque = true;
    // Uniform
    uint32_t packed = 0;
    FixedBlend blend;
    // PerRow and Gradient: channel = origin + gx * (x - ox) + gy * (y - oy)
    double ox = 0, oy = 0;
    double origin[4] = {}, gx[4] = {}, gy[4] = {};
    // Gradient: gx in 16.16, the step from one pixel to the next.
    int32_t step[4] = {};
    // Only the alpha varies (a glow fading out): the colour is worked out
    // once per shape rather than per row and pixel.
    bool constantColour = false;

    void SetSteps() {
        for (int i = 0; i < 4; ++i) step[i] = static_cast<int32_t>(std::lround(gx[i] * 65536.0));
        constantColour = true;
        for (int i = 0; i < 3; ++i) constantColour = constantColour && gx[i] == 0.0 && gy[i] == 0.0;
    }
};

double Channel(Color c, int i) {
    switch (i) {
        case 0:
            return c.r;
        case 1:
            return c.g;
        case 2:
            return c.b;
        default:
            return c.a;
    }
}

void SetUniform(Paint& paint, Color c, const PixelLayout& layout) {
    paint.kind = Paint::Kind::Uniform;
    paint.opaque = c.a == 255;
    paint.packed = layout.Pack({c.r, c.g, c.b, 255});
    paint.blend = FixedBlend(paint.packed, c.a);
}

// Gradient planes reach exactly 0 or 255 at the vertices; rounding on the way
// must not wrap around.
inline double Clamp255(double v) {
    return v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v;
}

void PaintRowUniform(uint32_t* p, int n, Color c, const PixelLayout& layout) {
    if (c.a == 0) return;
    const uint32_t packed = layout.Pack({c.r, c.g, c.b, 255});
    if (c.a == 255) {
        FillSpan(p, n, packed);
    } else {
        BlendSpan(p, n, FixedBlend(packed, c.a));
    }
}

// A gradient of alpha alone: the same values as PaintGradient's general
// blend, without the colour channels' per-row and per-pixel work (their
// planes are flat, so each stays its vertex value).
void PaintAlphaGradient(uint32_t* p, int x0, int n, double yc, const Paint& paint, const PixelLayout& layout) {
    const double start = paint.origin[3] + paint.gx[3] * (x0 + 0.5 - paint.ox) + paint.gy[3] * (yc - paint.oy);
    const double end = start + paint.gx[3] * (n - 1);
    int32_t a, step;
    if (start >= 0.0 && start <= 255.0 && end >= 0.0 && end <= 255.0) {
        a = static_cast<int32_t>(start * 65536.0) + 0x8000;
        step = paint.step[3];
    } else {
        const double s0 = Clamp255(start), s1 = Clamp255(end);
        a = static_cast<int32_t>(s0 * 65536.0) + 0x8000;
        step = n > 1 ? static_cast<int32_t>((s1 - s0) * 65536.0 / (n - 1)) : 0;
    }
    const uint32_t src = layout.Pack({static_cast<uint8_t>(paint.origin[0]), static_cast<uint8_t>(paint.origin[1]),
                                      static_cast<uint8_t>(paint.origin[2]), 255});
    const uint32_t srcLo = src & kLanes, srcHi = (src >> 8) & kLanes;
    for (int i = 0; i < n; ++i, a += step) {
        const uint32_t alpha = static_cast<uint32_t>(a >> 16);
        if (alpha == 0) continue;  // source over with nothing leaves the pixel as it is
        const uint32_t inverse = 255 - alpha;
        const uint32_t d = p[i];
        const uint32_t lo = Div255Lanes(srcLo * alpha + (d & kLanes) * inverse);
        const uint32_t hi = Div255Lanes(srcHi * alpha + ((d >> 8) & kLanes) * inverse);
        p[i] = lo | (hi << 8);
    }
}

void PaintGradient(uint32_t* p, int x0, int n, double yc, const Paint& paint, const PixelLayout& layout) {
    if (!paint.opaque && paint.constantColour) {
        PaintAlphaGradient(p, x0, n, yc, paint, layout);
        return;
    }
    // Colour at the first pixel centre in 16.16 plus 1/2 for rounding, then
    // the plane's own step. The half absorbs the step's rounding over any
    // row, so values between 0 and 255 at both ends stay there throughout;
    // when an end strays (an edge pixel just outside the vertex colours),
    // both are clamped and the step is worked out between them.
    int32_t value[4], step[4];
    const double xs = x0 + 0.5 - paint.ox, dy = yc - paint.oy, last = n - 1;
    for (int i = 0; i < 4; ++i) {
        const double start = paint.origin[i] + paint.gx[i] * xs + paint.gy[i] * dy;
        const double end = start + paint.gx[i] * last;
        if (start >= 0.0 && start <= 255.0 && end >= 0.0 && end <= 255.0) {
            value[i] = static_cast<int32_t>(start * 65536.0) + 0x8000;
            step[i] = paint.step[i];
        } else {
            const double s0 = Clamp255(start), s1 = Clamp255(end);
            value[i] = static_cast<int32_t>(s0 * 65536.0) + 0x8000;
            step[i] = n > 1 ? static_cast<int32_t>((s1 - s0) * 65536.0 / last) : 0;
        }
    }
    const uint32_t rs = static_cast<uint32_t>(layout.rShift), gs = static_cast<uint32_t>(layout.gShift),
                   bs = static_cast<uint32_t>(layout.bShift);
    const uint32_t alphaByte = 255u << layout.aShift;
    int32_t r = value[0], g = value[1], b = value[2], a = value[3];
    if (paint.opaque) {
        for (int i = 0; i < n; ++i) {
            p[i] = (static_cast<uint32_t>(r >> 16) << rs) | (static_cast<uint32_t>(g >> 16) << gs) |
                   (static_cast<uint32_t>(b >> 16) << bs) | alphaByte;
            r += step[0];
            g += step[1];
            b += step[2];
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t alpha = static_cast<uint32_t>(a >> 16);
        const uint32_t src = (static_cast<uint32_t>(r >> 16) << rs) | (static_cast<uint32_t>(g >> 16) << gs) |
                             (static_cast<uint32_t>(b >> 16) << bs) | alphaByte;
        const uint32_t inverse = 255 - alpha;
        const uint32_t d = p[i];
        const uint32_t lo = Div255Lanes((src & kLanes) * alpha + (d & kLanes) * inverse);
        const uint32_t hi = Div255Lanes(((src >> 8) & kLanes) * alpha + ((d >> 8) & kLanes) * inverse);
        p[i] = lo | (hi << 8);
        r += step[0];
        g += step[1];
        b += step[2];
        a += step[3];
    }
}

// Draws pixels x0 .. x1-1 of row y.
inline uint64_t PaintSpan(const PixelBuffer& target, int y, int x0, int x1, const Paint& paint) {
    const int n = x1 - x0;
    uint32_t* p = Row(target, y) + x0;
    switch (paint.kind) {
        case Paint::Kind::Uniform:
            if (paint.opaque) {
                FillSpan(p, n, paint.packed);
            } else {
                BlendSpan(p, n, paint.blend);
            }
            break;
        case Paint::Kind::PerRow: {
            const double dy = y + 0.5 - paint.oy;
            Color c;
            c.r = static_cast<uint8_t>(Clamp255(paint.origin[0] + paint.gy[0] * dy) + 0.5);
            c.g = static_cast<uint8_t>(Clamp255(paint.origin[1] + paint.gy[1] * dy) + 0.5);
            c.b = static_cast<uint8_t>(Clamp255(paint.origin[2] + paint.gy[2] * dy) + 0.5);
            c.a = paint.opaque ? 255 : static_cast<uint8_t>(Clamp255(paint.origin[3] + paint.gy[3] * dy) + 0.5);
            PaintRowUniform(p, n, c, target.layout);
            break;
        }
        case Paint::Kind::Gradient:
            PaintGradient(p, x0, n, y + 0.5, paint, target.layout);
            break;
    }
    return static_cast<uint64_t>(n);
}

// One edge of a triangle, walked down the rows, as a bound on the columns:
// on the left the first column inside, on the right the first one past it.
// A pixel belongs to the triangle when its centre lies on or right of the
// left edge and strictly left of the right edge (the top left rule; flat
// top and bottom edges are settled by the rows, see Triangle). Both bounds
// are ceil(v / d), v growing by a fixed amount per row; it is kept exact as
// a quotient and remainder, so no row needs a division.
struct EdgeWalk {
    int64_t q = 0, r = 0, d = 1, stepQ = 0, stepR = 0;

    // The edge from (px, py) down to (qx, qy), qy > py, from the row whose
    // centre is yc on.
    void Start(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t yc) {
        const int64_t k = qy - py, dx = qx - px;
        d = k * kSub;
        const int64_t v = (px - kHalf) * k + dx * (yc - py);
        q = CeilDiv(v, d);
        r = q * d - v;
        // v grows by dx * kSub a row: q grows by floor(that / d), r shrinks
        // by the rest.
        stepQ = FloorDiv(dx * kSub, d);
        stepR = dx * kSub - stepQ * d;
    }
    inline void Next() {
        q += stepQ;
        r -= stepR;
        if (r < 0) {
            r += d;
            ++q;
        }
    }
};

}  // namespace

bool PixelLayout::Valid() const {
    const int shifts[4] = {rShift, gShift, bShift, aShift};
    int seen = 0;
    for (int s : shifts) {
        if (s < 0 || s > 24 || s % 8 != 0) return false;
        seen |= 1 << (s / 8);
    }
    return seen == 0xF;
}

uint32_t PixelLayout::Pack(Color c) const {
    return (static_cast<uint32_t>(c.r) << rShift) | (static_cast<uint32_t>(c.g) << gShift) |
           (static_cast<uint32_t>(c.b) << bShift) | (static_cast<uint32_t>(c.a) << aShift);
}

Color PixelLayout::Unpack(uint32_t pixel) const {
    return {static_cast<uint8_t>(pixel >> rShift), static_cast<uint8_t>(pixel >> gShift),
            static_cast<uint8_t>(pixel >> bShift), static_cast<uint8_t>(pixel >> aShift)};
}

bool PixelBuffer::Valid() const {
    return pixels != nullptr && width > 0 && height > 0 && pitch % 4 == 0 && pitch >= width * 4 &&
           reinterpret_cast<uintptr_t>(pixels) % 4 == 0 && layout.Valid();
}

void SoftwareRasterizer::SetTarget(const PixelBuffer& target) {
    _target = target;
    _valid = target.Valid();
}

SoftwareRasterizer::ClipBox SoftwareRasterizer::CurrentClip() const {
    ClipBox box{0, 0, _target.width, _target.height};
    if (_clip.w > 0 && _clip.h > 0) {
        box.x0 = std::max(box.x0, _clip.x);
        box.y0 = std::max(box.y0, _clip.y);
        box.x1 = std::min(box.x1, _clip.x + _clip.w);
        box.y1 = std::min(box.y1, _clip.y + _clip.h);
    }
    return box;
}

void SoftwareRasterizer::Clear(Color color) {
    if (!_valid) return;
    const uint32_t packed = _target.layout.Pack(color);
    for (int y = 0; y < _target.height; ++y) FillSpan(Row(_target, y), _target.width, packed);
}

void SoftwareRasterizer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!_valid || vertices.empty()) return;
    const std::size_t count = indices.empty() ? vertices.size() : indices.size();
    if (count % 3 != 0) return;
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return;
    }
    const ClipBox clip = CurrentClip();
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    auto at = [&](std::size_t i) -> const Vertex* {
        return indices.empty() ? &vertices[i] : &vertices[static_cast<std::size_t>(indices[i])];
    };
    for (std::size_t t = 0; t < count; t += 3) {
        const Vertex* const a[3] = {at(t), at(t + 1), at(t + 2)};
        if (t + 6 <= count) {
            const Vertex* const b[3] = {at(t + 3), at(t + 4), at(t + 5)};
            if (TryRectangle(a, b, clip)) {
                t += 3;
                continue;
            }
        }
        Triangle(*a[0], *a[1], *a[2], clip);
    }
}

void SoftwareRasterizer::DrawCoverage(int x, int y, const uint8_t* coverage, int width, int height, int stride,
                                      Color color) {
    if (!_valid || coverage == nullptr || width <= 0 || height <= 0 || color.a == 0) return;
    const ClipBox clip = CurrentClip();
    const int x0 = std::max(x, clip.x0), x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + width, clip.x1));
    const int y0 = std::max(y, clip.y0), y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + height, clip.y1));
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t packed = _target.layout.Pack({color.r, color.g, color.b, 255});
    const uint32_t srcLo = packed & kLanes, srcHi = (packed >> 8) & kLanes;
    for (int py = y0; py < y1; ++py) {
        const uint8_t* mask = coverage + static_cast<std::ptrdiff_t>(py - y) * stride + (x0 - x);
        uint32_t* p = Row(_target, py) + x0;
        const int n = x1 - x0;
        for (int i = 0; i < n; ++i) {
            // Most of a line's box is the space between the glyphs.
            if (mask[i] == 0) continue;
            ++_counters.pixels;
            const uint32_t alpha = Div255Lanes(uint32_t{mask[i]} * color.a);
            if (alpha == 255) {
                p[i] = packed;
                continue;
            }
            const uint32_t inverse = 255 - alpha;
            const uint32_t d = p[i];
            p[i] = Div255Lanes(srcLo * alpha + (d & kLanes) * inverse) |
                   (Div255Lanes(srcHi * alpha + ((d >> 8) & kLanes) * inverse) << 8);
        }
    }
}

namespace {

// "Source over" of premultiplied pixels: the source adds to what shows
// through.
inline uint32_t PremultipliedOver(uint32_t s, uint32_t d, int aShift) {
    const uint32_t inverse = 255 - ((s >> aShift) & 0xFFu);
    return ((s & kLanes) + Div255Lanes((d & kLanes) * inverse)) |
           ((((s >> 8) & kLanes) + Div255Lanes(((d >> 8) & kLanes) * inverse)) << 8);
}

void BlendPremultipliedSpan(uint32_t* p, const uint32_t* src, int n, int aShift) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    auto mix = [&](__m128i s16, __m128i d16, __m128i alpha16) {
        // d * (255 - a) / 255, rounded, plus the source.
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(all, alpha16)), half);
        x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(s16, x);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Each pixel's alpha in all four of its 16-bit lanes.
        const __m128i a32 = _mm_and_si128(_mm_srli_epi32(s, aShift), _mm_set1_epi32(0xFF));
        const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a16, a16));
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a16, a16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) p[i] = PremultipliedOver(src[i], p[i], aShift);
}

}  // namespace

void SoftwareRasterizer::DrawPremultiplied(int x, int y, const uint32_t* pixels, int width, int height, int stride) {
    if (!_valid || pixels == nullptr || width <= 0 || height <= 0 || stride < width) return;
    const ClipBox clip = CurrentClip();
    const int x0 = std::max(x, clip.x0), x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + width, clip.x1));
    const int y0 = std::max(y, clip.y0), y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + height, clip.y1));
    if (x0 >= x1 || y0 >= y1) return;
    ++_counters.pictures;
    const int aShift = _target.layout.aShift;
    const int n = x1 - x0;
    for (int py = y0; py < y1; ++py) {
        const uint32_t* src = pixels + static_cast<std::ptrdiff_t>(py - y) * stride + (x0 - x);
        uint32_t* p = Row(_target, py) + x0;
        for (int i = 0; i < n; ++i) {
            const uint32_t s = src[i];
            const uint32_t alpha = (s >> aShift) & 0xFFu;
            if (alpha == 0) continue;
            ++_counters.pixels;
            if (alpha == 255) {
                p[i] = s;
                continue;
            }
            p[i] = PremultipliedOver(s, p[i], aShift);
        }
    }
}

void SoftwareRasterizer::FindRuns(const uint32_t* pixels, int width, int height, int stride, const PixelLayout& layout,
                                  std::vector<Run>& runs, std::vector<uint32_t>& rowStarts) {
    const int aShift = layout.aShift;
    // Runs are at most this long, so their fields stay small.
    constexpr int kLongest = 0xFFFF;
    for (int y = 0; y < height; ++y) {
        rowStarts.push_back(static_cast<uint32_t>(runs.size()));
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        int x = 0;
        while (x < width) {
            const uint32_t alpha = (row[x] >> aShift) & 0xFFu;
            if (alpha == 0) {
                ++x;
                continue;
            }
            const bool opaque = alpha == 255;
            int end = x + 1;
            while (end < width && end - x < kLongest) {
                const uint32_t a = (row[end] >> aShift) & 0xFFu;
                if (a == 0 || (a == 255) != opaque) break;
                ++end;
            }
            runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), opaque});
            x = end;
        }
    }
    rowStarts.push_back(static_cast<uint32_t>(runs.size()));
}

void SoftwareRasterizer::DrawPremultipliedRuns(int x, int y, const uint32_t* pixels, int width, int height, int stride,
                                               std::span<const Run> runs, std::span<const uint32_t> rowStarts) {
    if (!_valid || pixels == nullptr || width <= 0 || height <= 0 || stride < width) return;
    if (rowStarts.size() != static_cast<std::size_t>(height) + 1) return;
    const ClipBox clip = CurrentClip();
    const int64_t cx0 = std::max<int64_t>(0, int64_t{clip.x0} - x),
                  cx1 = std::min<int64_t>(width, int64_t{clip.x1} - x);
    const int y0 = std::max(y, clip.y0), y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + height, clip.y1));
    if (cx0 >= cx1 || y0 >= y1) return;
    ++_counters.pictures;
    const int aShift = _target.layout.aShift;
    for (int py = y0; py < y1; ++py) {
        const int r = py - y;
        const uint32_t* src = pixels + static_cast<std::ptrdiff_t>(r) * stride;
        uint32_t* p = Row(_target, py) + x;
        const uint32_t from = rowStarts[static_cast<std::size_t>(r)], to = rowStarts[static_cast<std::size_t>(r) + 1];
        if (from > to || to > runs.size()) return;
        for (uint32_t k = from; k < to; ++k) {
            const Run& run = runs[k];
            const int64_t a = std::max<int64_t>(run.x, cx0), b = std::min<int64_t>(int64_t{run.x} + run.n, cx1);
            if (a >= b) continue;
            const int n = static_cast<int>(b - a);
            _counters.pixels += static_cast<uint64_t>(n);
            if (run.opaque) {
                std::copy_n(src + a, n, p + a);
            } else {
                BlendPremultipliedSpan(p + a, src + a, n, aShift);
            }
        }
    }
}

bool SoftwareRasterizer::TryRectangle(const Vertex* const a[3], const Vertex* const b[3], const ClipBox& clip) {
    const Vertex* v[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    // Most pairs are not rectangles: a cheap look at two corners first.
    const Vec2 p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
    if ((p0.x != p1.x && p0.y != p1.y) && (p0.x != p2.x && p0.y != p2.y)) return false;
    int64_t x[6], y[6];
    for (int i = 0; i < 6; ++i) {
        if (!ToFixed(v[i]->position.x, x[i]) || !ToFixed(v[i]->position.y, y[i])) return false;
    }
    const int64_t x0 = *std::min_element(x, x + 6), x1 = *std::max_element(x, x + 6);
    const int64_t y0 = *std::min_element(y, y + 6), y1 = *std::max_element(y, y + 6);
    if (x0 == x1 || y0 == y1) return false;
    // Corners: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    Color corner[4];
    bool seen[4] = {false, false, false, false};
    int missing[2] = {6, 6};
    for (int i = 0; i < 6; ++i) {
        if ((x[i] != x0 && x[i] != x1) || (y[i] != y0 && y[i] != y1)) return false;
        const int c = (x[i] == x1 ? 1 : 0) | (y[i] == y1 ? 2 : 0);
        if (seen[c] && !SameColor(corner[c], v[i]->color)) return false;
        corner[c] = v[i]->color;
        seen[c] = true;
        missing[i / 3] -= c;
    }
    // Each triangle has three different corners, and the two leave out
    // opposite corners: they meet along a diagonal and cover the rectangle
    // once.
    for (int tri = 0; tri < 2; ++tri) {
        const int c0 = (x[3 * tri] == x1) | ((y[3 * tri] == y1) << 1);
        const int c1 = (x[3 * tri + 1] == x1) | ((y[3 * tri + 1] == y1) << 1);
        const int c2 = (x[3 * tri + 2] == x1) | ((y[3 * tri + 2] == y1) << 1);
        if (c0 == c1 || c1 == c2 || c0 == c2) return false;
    }
    if ((missing[0] ^ missing[1]) != 3) return false;
    // Both halves interpolate the same plane only if the colours are affine
    // over the rectangle.
    for (int i = 0; i < 4; ++i) {
        if (Channel(corner[0], i) + Channel(corner[3], i) != Channel(corner[1], i) + Channel(corner[2], i))
            return false;
    }

    ++_counters.rectangles;
    _counters.triangles += 2;
    // Centres from the left and top edges inclusive to the right and bottom
    // edges exclusive, as the two triangles would cover them.
    const int px0 = static_cast<int>(std::clamp<int64_t>(CeilDiv(x0 - kHalf, kSub), clip.x0, clip.x1));
    const int px1 = static_cast<int>(std::clamp<int64_t>(CeilDiv(x1 - kHalf, kSub), clip.x0, clip.x1));
    const int py0 = static_cast<int>(std::clamp<int64_t>(CeilDiv(y0 - kHalf, kSub), clip.y0, clip.y1));
    const int py1 = static_cast<int>(std::clamp<int64_t>(CeilDiv(y1 - kHalf, kSub), clip.y0, clip.y1));
    if (px0 >= px1 || py0 >= py1) return true;

    Paint paint;
    if (SameColor(corner[0], corner[1]) && SameColor(corner[0], corner[2]) && SameColor(corner[0], corner[3])) {
        SetUniform(paint, corner[0], _target.layout);
        if (paint.opaque || corner[0].a > 0) {
            for (int py = py0; py < py1; ++py) _counters.pixels += PaintSpan(_target, py, px0, px1, paint);
        }
        return true;
    }
    const double w = static_cast<double>(x1 - x0) / kSub, h = static_cast<double>(y1 - y0) / kSub;
    paint.ox = static_cast<double>(x0) / kSub;
    paint.oy = static_cast<double>(y0) / kSub;
    bool acrossRows = false;
    for (int i = 0; i < 4; ++i) {
        paint.origin[i] = Channel(corner[0], i);
        paint.gx[i] = (Channel(corner[1], i) - Channel(corner[0], i)) / w;
        paint.gy[i] = (Channel(corner[2], i) - Channel(corner[0], i)) / h;
        acrossRows = acrossRows || paint.gx[i] != 0.0;
    }
    paint.kind = acrossRows ? Paint::Kind::Gradient : Paint::Kind::PerRow;
    paint.SetSteps();
    paint.opaque = corner[0].a == 255 && corner[1].a == 255 && corner[2].a == 255 && corner[3].a == 255;
    for (int py = py0; py < py1; ++py) _counters.pixels += PaintSpan(_target, py, px0, px1, paint);
    return true;
}

void SoftwareRasterizer::Triangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, const ClipBox& clip) {
    const Vertex* v[3] = {&v0, &v1, &v2};
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        if (!ToFixed(v[i]->position.x, x[i]) || !ToFixed(v[i]->position.y, y[i])) return;
    }
    // Top to bottom.
    auto order = [&](int i, int j) {
        if (y[j] < y[i]) {
            std::swap(v[i], v[j]);
            std::swap(x[i], x[j]);
            std::swap(y[i], y[j]);
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
    // Beside the clip: no row would have a pixel, so walk none.
    const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    if (CeilDiv(maxX - kHalf, kSub) <= clip.x0 || CeilDiv(minX - kHalf, kSub) >= clip.x1) return;
    // Positive: the middle vertex lies right of the long edge from top to
    // bottom.
    const int64_t cross = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (cross == 0) return;
    ++_counters.triangles;
    // Rows whose centre lies from the top vertex inclusive to the bottom
    // one exclusive, split at the middle vertex: a flat top edge is drawn, a
    // flat bottom edge is not.
    auto firstRow = [&](int64_t fy) {
        return static_cast<int>(std::clamp<int64_t>(CeilDiv(fy - kHalf, kSub), clip.y0, clip.y1));
    };
    const int rowTop = firstRow(y[0]), rowMiddle = firstRow(y[1]), rowBottom = firstRow(y[2]);
    if (rowTop >= rowBottom) return;

    Paint paint;
    const Color c0 = v[0]->color, c1 = v[1]->color, c2 = v[2]->color;
    if (SameColor(c0, c1) && SameColor(c1, c2)) {
        if (c0.a == 0) return;
        SetUniform(paint, c0, _target.layout);
    } else {
        const double fx0 = static_cast<double>(x[0]) / kSub, fy0 = static_cast<double>(y[0]) / kSub;
        const double ex1 = static_cast<double>(x[1]) / kSub - fx0, ey1 = static_cast<double>(y[1]) / kSub - fy0;
        const double ex2 = static_cast<double>(x[2]) / kSub - fx0, ey2 = static_cast<double>(y[2]) / kSub - fy0;
        const double inv = 1.0 / (ex1 * ey2 - ex2 * ey1);
        paint.ox = fx0;
        paint.oy = fy0;
        bool acrossRows = false;
        for (int i = 0; i < 4; ++i) {
            const double d1 = Channel(c1, i) - Channel(c0, i), d2 = Channel(c2, i) - Channel(c0, i);
            paint.origin[i] = Channel(c0, i);
            paint.gx[i] = (d1 * ey2 - d2 * ey1) * inv;
            paint.gy[i] = (d2 * ex1 - d1 * ex2) * inv;
            acrossRows = acrossRows || paint.gx[i] != 0.0;
        }
        paint.kind = acrossRows ? Paint::Kind::Gradient : Paint::Kind::PerRow;
        paint.SetSteps();
        paint.opaque = c0.a == 255 && c1.a == 255 && c2.a == 255;
    }

    const bool longOnLeft = cross > 0;
    EdgeWalk longEdge;
    longEdge.Start(x[0], y[0], x[2], y[2], rowTop * kSub + kHalf);
    auto walk = [&](int from, int to, EdgeWalk& shortEdge) {
        EdgeWalk& left = longOnLeft ? longEdge : shortEdge;
        EdgeWalk& right = longOnLeft ? shortEdge : longEdge;
        for (int py = from; py < to; ++py) {
            const int64_t a = std::max<int64_t>(left.q, clip.x0), b = std::min<int64_t>(right.q, clip.x1);
            if (a < b) _counters.pixels += PaintSpan(_target, py, static_cast<int>(a), static_cast<int>(b), paint);
            left.Next();
            right.Next();
        }
    };
    if (rowTop < rowMiddle) {
        EdgeWalk upper;
        upper.Start(x[0], y[0], x[1], y[1], rowTop * kSub + kHalf);
        walk(rowTop, rowMiddle, upper);
    }
    if (rowMiddle < rowBottom) {
        // The long edge has walked down to here already.
        EdgeWalk lower;
        lower.Start(x[1], y[1], x[2], y[2], rowMiddle * kSub + kHalf);
        walk(rowMiddle, rowBottom, lower);
    }
}

}  // namespace rf
