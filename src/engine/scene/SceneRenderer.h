#pragma once

#include <optional>

#include "engine/render/IRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/DrawOrder.h"

namespace rf {

class ArtRegistry;
class Scene;

// Draws a scene: first the world through the scene's camera, then the
// canvas over it, each in drawing order with the alpha of its canvas
// groups. The scene's screen is set to the renderer's output size first.
// Warm, a frame allocates nothing of its own.
class SceneRenderer {
public:
    explicit SceneRenderer(IRenderer& renderer, const ArtRegistry* art = nullptr)
        : _renderer(renderer), _shapes(renderer), _art(art) {}

    void SetArt(const ArtRegistry* art) { _art = art; }
    void Draw(Scene& scene, std::optional<Color> clear = std::nullopt);

private:
    void DrawRoot(Scene& scene, bool canvas);

    IRenderer& _renderer;
    Shapes _shapes;
    const ArtRegistry* _art;
    DrawOrder _order;
};

}  // namespace rf
