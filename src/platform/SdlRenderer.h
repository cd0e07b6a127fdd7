#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/IRenderer.h"
#include "platform/SdlTextCache.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace rf {

// IRenderer over an SDL_Renderer: triangles through SDL_RenderGeometry
// (per-vertex colour, blended), text through the texture cache. Serves the
// window (hardware or software) and the headless offscreen surface alike.
// Does not own the SDL_Renderer.
class SdlRenderer final : public IRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void Clear(Color color) override;
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void DrawText(std::string_view utf8, Vec2 position, float pixelSize, Color color, TextAlign align) override;
    Vec2 MeasureText(std::string_view utf8, float pixelSize) override;
    void SetClip(RectI rect) override;

    // Called by the backend at the start of every frame.
    void BeginFrame();
    SdlTextCache& TextCache() { return _text; }
    SDL_Renderer* Native() const { return _renderer; }

private:
    SDL_Renderer* _renderer;
    SdlTextCache _text;
    std::vector<SDL_Vertex> _vertices;
};

}  // namespace rf
