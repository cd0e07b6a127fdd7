#include "platform/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

namespace rf {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : _renderer(renderer), _text(renderer, fontFile) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _vertices.reserve(4096);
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
    _text.NextFrame();
}

void SdlRenderer::Clear(Color color) {
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    _vertices.resize(vertices.size());
    bool opaque = true;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        _vertices[i].position = SDL_FPoint{v.position.x, v.position.y};
        _vertices[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        _vertices[i].tex_coord = SDL_FPoint{0.0f, 0.0f};
        opaque = opaque && v.color.a == 255;
    }
    // Opaque shapes need no blending; SDL's software renderer then fills
    // them in place instead of through a temporary image per triangle.
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // SDL checks every index against the vertex count and draws nothing for
    // a bad one.
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign align) {
    if (color.a == 0) return;
    const SdlTextCache::Entry* entry = _text.Get(utf8, SdlTextCache::ClampPixelSize(pixelSize));
    if (entry == nullptr) return;
    float x = position.x;
    if (align == TextAlign::Center) x -= static_cast<float>(entry->width) * 0.5f;
    if (align == TextAlign::Right) x -= static_cast<float>(entry->width);
    SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->texture, color.a);
    // Whole pixels keep the glyphs crisp.
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(position.y)), entry->width,
                       entry->height};
    SDL_RenderCopy(_renderer, entry->texture, nullptr, &dst);
}

Vec2 SdlRenderer::MeasureText(std::string_view utf8, float pixelSize) {
    return _text.Measure(utf8, SdlTextCache::ClampPixelSize(pixelSize));
}

void SdlRenderer::SetClip(RectI rect) {
    if (rect.w <= 0 || rect.h <= 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect clip{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderSetClipRect(_renderer, &clip);
}

}  // namespace rf
