/*
 * Draws a frame in two passes that share one draw-order list. Draw gives the scene its screen
 * size, clears if asked and clips to a narrow stage; then DrawRoot rebuilds the list for the world
 * and again for the canvas, and hands each drawable component a context with its pixel transform
 * and group alpha.
 */
#include "engine/scene/SceneRenderer.h"

#include "engine/scene/DrawContext.h"
#include "engine/scene/Scene.h"

namespace rf {

void SceneRenderer::Draw(Scene& scene, std::optional<Color> clear) {
    scene.SetScreenSize(_renderer.OutputWidth(), _renderer.OutputHeight());
    if (clear) {
        _renderer.Clear(*clear);
    }
    // A column narrower than the output keeps its pictures inside it.
    const bool clip = scene.StageIsNarrower();
    if (clip) _renderer.SetClip(scene.Stage());
    DrawRoot(scene, false);
    DrawRoot(scene, true);
    if (clip) _renderer.SetClip({});
}

void SceneRenderer::DrawRoot(Scene& scene, bool canvas) {
    Node& root = canvas ? scene.Canvas() : scene.World();
    const Affine2 toScreen = scene.SpaceToScreen(canvas ? Space::Canvas : Space::World);
    _order.Build(root, DrawOrder::kDrawables);
    for (const DrawEntry& entry : _order.Entries()) {
        // Written as a negation so that a NaN alpha is skipped too, not only zero and below.
        if (!(entry.group.alpha > 0.0f)) {
            continue;
        }
        Node& node = *entry.node;
        DrawContext context{_renderer, _shapes, _art, toScreen * node.WorldTransform(), entry.group.alpha};
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            Component& c = node.ComponentAt(i);
            if (c.Enabled() && c.IsDrawable()) {
                // Set again for each component, because the one drawn before may have changed both
                // on the shared shapes.
                _shapes.SetTransform(context.toPixels);
                _shapes.SetAlpha(context.alpha);
                c.Draw(context);
            }
        }
    }
}

}  // namespace rf
