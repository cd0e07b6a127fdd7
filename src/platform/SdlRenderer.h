#pragma once

#include <filesystem>
#include <vector>

#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "engine/render/PictureCache.h"
#include "engine/render/SoftwareRasterizer.h"
#include "platform/SdlTextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Window;

namespace rf {

// IRenderer over an SDL_Renderer. Serves the window (hardware or software)
// and the headless offscreen surface alike; text goes through the texture
// cache. Triangles go through SDL_RenderGeometry on a hardware renderer; on
// SDL's software renderer our own rasteriser draws them straight into the
// surface (SDL's per-pixel filler is more than ten times slower), after SDL
// has finished whatever it still holds, so text and shapes keep their order.
// Does not own the SDL_Renderer.
class SdlRenderer final : public IRenderer {
public:
    // `softwareSurface`: the surface a renderer made by
    // SDL_CreateSoftwareRenderer draws into. A software renderer of a window
    // finds its surface itself.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, SDL_Surface* softwareSurface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void Clear(Color color) override;
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign align) override;
    Vec2 MeasureText(std::string_view utf8, float pixelSize) override;
    char32_t MissingGlyph(std::string_view utf8, float pixelSize) override;
    void SetClip(RectI rect) override;
    // Kept pictures are our rasteriser's: on SDL's geometry the caller draws.
    bool DrawPicture(uint64_t key, const Affine2& toPixels, Vec2 extent, PictureSource& source,
                     KeptPlace place) override;

    // Called by the backend at the start of every frame; takes up a change
    // of the game's language (its CJK face first).
    void BeginFrame();
    SdlTextCache& TextCache() { return _text; }
    SDL_Renderer* Native() const { return _renderer; }

    // Whether triangles are drawn by our rasteriser (software target) or by
    // SDL_RenderGeometry.
    bool UsesOwnRasterizer() const { return _ownRasterizer && !_sdlGeometryForced; }
    // Draws with SDL_RenderGeometry even on a software target, to compare
    // the two.
    void ForceSdlGeometry(bool forced) { _sdlGeometryForced = forced; }
    const SoftwareRasterizer& Rasterizer() const { return _rasterizer; }
    const PictureCache& Pictures() const { return _pictures; }

private:
    // The software target as a pixel buffer, SDL's queue flushed and the
    // surface locked; false when it cannot be drawn into directly.
    bool BeginDirect();
    void EndDirect();
    void DrawWithSdl(std::span<const Vertex> vertices, std::span<const int> indices);

    SDL_Renderer* _renderer;
    SdlTextCache _text;
    I18n::LanguageWatch _language;
    std::vector<SDL_Vertex> _vertices;
    bool _ownRasterizer = false;
    bool _sdlGeometryForced = false;
    SDL_Surface* _softwareSurface = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Surface* _locked = nullptr;
    SoftwareRasterizer _rasterizer;
    PictureCache _pictures;
};

}  // namespace rf
