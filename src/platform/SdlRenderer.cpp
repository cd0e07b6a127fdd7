/*
 * Draws the game's shapes, text and kept pictures by one of two routes. Each draw call first tries
 * BeginDirect, which points our rasteriser at the software surface; if that fails, shapes and text
 * go through SDL, while DrawPicture reports false. The choice is made anew per call, so clip and
 * order must hold across both routes. BeginFrame comes before the drawing of each frame, to take
 * up a language change and advance the text and picture caches.
 */
#include "platform/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/scene/Affine2.h"

namespace rf {

namespace {

// The layout of a surface our rasteriser can draw into: 32 bits, 8 per
// channel.
bool LayoutOf(const SDL_PixelFormat* format, PixelLayout& layout) {
    if (format == nullptr || format->BytesPerPixel != 4) return false;
    // A loss of 0 means the channel keeps its full 8 bits; 565-style formats fail here.
    if (format->Rloss != 0 || format->Gloss != 0 || format->Bloss != 0) return false;
    if (format->Amask != 0 && format->Aloss != 0) return false;
    // The four byte shifts 0, 8, 16 and 24 add up to 48. With red at 16, green at 8, blue at 0 and
    // no alpha, 48 - 16 - 8 - 0 gives 24 for the spare byte.
    layout.rShift = format->Rshift;
    layout.gShift = format->Gshift;
    layout.bShift = format->Bshift;
    // Without alpha the spare byte is whichever the colours leave.
    layout.aShift = format->Amask != 0 ? format->Ashift : 48 - format->Rshift - format->Gshift - format->Bshift;
    return layout.Valid();
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, SDL_Surface* softwareSurface)
    : _renderer(renderer), _text(renderer, fontFile), _softwareSurface(softwareSurface) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _text.SetLanguage(I18n::Language());
    _vertices.reserve(4096);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        _window = SDL_RenderGetWindow(_renderer);
        // Being a software renderer is not enough: there must also be a surface to reach, either
        // handed in or through the window.
        _ownRasterizer = _softwareSurface != nullptr || _window != nullptr;
    }
}

SdlRenderer::~SdlRenderer() = default;

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void SdlRenderer::BeginFrame() {
    if (_language.Changed()) _text.SetLanguage(I18n::Language());
    _text.NextFrame();
    _pictures.NextFrame();
}

// After true the caller must call EndDirect once it has drawn; after false no lock is held and the
// caller may go on with SDL.
bool SdlRenderer::BeginDirect() {
    if (!UsesOwnRasterizer()) return false;
    // Only the plain case: drawing to the output itself, unscaled, with no
    // viewport offset. Anything else stays with SDL.
    if (SDL_GetRenderTarget(_renderer) != nullptr) return false;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(_renderer, &sx, &sy);
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    if (sx != 1.0f || sy != 1.0f || viewport.x != 0 || viewport.y != 0) return false;
    // The window's surface is the one SDL's software renderer draws into; it
    // is made anew when the window changes size.
    SDL_Surface* surface = _softwareSurface != nullptr ? _softwareSurface : SDL_GetWindowSurface(_window);
    if (surface == nullptr) return false;
    PixelBuffer buffer;
    if (!LayoutOf(surface->format, buffer.layout)) return false;
    // SDL may still hold text copies; they must land before our pixels.
    SDL_RenderFlush(_renderer);
    if (SDL_MUSTLOCK(surface)) {
        if (SDL_LockSurface(surface) != 0) return false;
        _locked = surface;
    }
    buffer.pixels = surface->pixels;
    buffer.width = surface->w;
    buffer.height = surface->h;
    buffer.pitch = surface->pitch;
    // Set on every call, because the surface, its size or its pixel address may differ from last
    // time.
    _rasterizer.SetTarget(buffer);
    // Checked only now because pixels of a surface that needs locking are dependable only while it
    // is locked; EndDirect gives the lock back.
    if (!buffer.Valid()) {
        EndDirect();
        return false;
    }
    return true;
}

void SdlRenderer::EndDirect() {
    // Null when the surface needed no lock, so this is then a no-op.
    if (_locked != nullptr) SDL_UnlockSurface(_locked);
    _locked = nullptr;
}

void SdlRenderer::Clear(Color color) {
    if (BeginDirect()) {
        _rasterizer.Clear(color);
        EndDirect();
        return;
    }
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    if (BeginDirect()) {
        _rasterizer.DrawTriangles(vertices, indices);
        EndDirect();
        return;
    }
    DrawWithSdl(vertices, indices);
}

void SdlRenderer::DrawWithSdl(std::span<const Vertex> vertices, std::span<const int> indices) {
    // Resizing the member reuses its storage from batch to batch.
    _vertices.resize(vertices.size());
    bool opaque = true;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        _vertices[i].position = SDL_FPoint{v.position.x, v.position.y};
        _vertices[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        _vertices[i].tex_coord = SDL_FPoint{0.0f, 0.0f};
        // A single vertex with alpha below 255 keeps blending on for the whole batch.
        opaque = opaque && v.color.a == 255;
    }
    // Opaque shapes need no blending; SDL's software renderer then fills
    // them in place instead of through a temporary image per triangle.
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // SDL checks every index against the vertex count and draws nothing for
    // a bad one.
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    // Put back at once, since a later translucent batch relies on blending being on and does not
    // set it.
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign align) {
    if (color.a == 0) return;
    const SdlTextCache::Entry* entry = _text.Get(utf8, SdlTextCache::ClampPixelSize(pixelSize));
    if (entry == nullptr) return;
    float x = position.x;
    // An entry 41 wide centred at 100 starts at 79.5, which lround below takes to 80.
    if (align == TextAlign::Center) x -= static_cast<float>(entry->width) * 0.5f;
    if (align == TextAlign::Right) x -= static_cast<float>(entry->width);
    // Whole pixels keep the glyphs crisp.
    const int left = static_cast<int>(std::lround(x)), top = static_cast<int>(std::lround(position.y));
    if (!entry->coverage.empty() && BeginDirect()) {
        _rasterizer.DrawCoverage(left, top, entry->coverage.data(), entry->width, entry->height, entry->width, color);
        EndDirect();
        return;
    }
    // The colour is applied while copying and is no part of the cache lookup, so the same text can
    // be drawn in another colour from the same entry.
    SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->texture, color.a);
    const SDL_Rect dst{left, top, entry->width, entry->height};
    SDL_RenderCopy(_renderer, entry->texture, nullptr, &dst);
}

bool SdlRenderer::DrawPicture(uint64_t key, const Affine2& toPixels, Vec2 extent, PictureSource& source,
                              KeptPlace place) {
    // Must come before the cache lookup, which needs the pixel layout of the target set here.
    if (!BeginDirect()) return false;
    const PictureCache::Image* image = _pictures.Get(key, toPixels, extent, _rasterizer.Target().layout, source, place);
    if (image != nullptr) {
        int x = 0, y = 0;
        PictureCache::Origin(toPixels, place, x, y);
        // The image's left and top are offsets from the origin: origin x 100 with left -3 draws
        // from 97. Width is passed again as the row stride, as rows are packed.
        _rasterizer.DrawPremultipliedRuns(x + image->left, y + image->top, image->pixels.data(), image->width,
                                          image->height, image->width, image->runs, image->rowStarts);
    }
    EndDirect();
    return image != nullptr;
}

Vec2 SdlRenderer::MeasureText(std::string_view utf8, float pixelSize) {
    // Clamped as in DrawText, so that the measured size belongs to the text as drawn.
    return _text.Measure(utf8, SdlTextCache::ClampPixelSize(pixelSize));
}

char32_t SdlRenderer::MissingGlyph(std::string_view utf8, float pixelSize) {
    return _text.MissingGlyph(utf8, SdlTextCache::ClampPixelSize(pixelSize));
}

void SdlRenderer::SetClip(RectI rect) {
    // Both routes get the clip, as the next draw may take either.
    _rasterizer.SetClip(rect);
    // An empty rectangle lifts SDL's clip; it does not hide everything.
    if (rect.w <= 0 || rect.h <= 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect clip{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderSetClipRect(_renderer, &clip);
}

}  // namespace rf
