#pragma once

#include "engine/scene/Affine2.h"

namespace rf {

class ArtRegistry;
class IRenderer;
class Shapes;

// What a drawing component gets: the renderer, the shape helper already set
// to the node's transform and alpha, and the pictures by name.
struct DrawContext {
    IRenderer& renderer;
    Shapes& shapes;
    const ArtRegistry* art = nullptr;
    // The node's own units to output pixels.
    Affine2 toPixels;
    // Product of the canvas groups above the node.
    float alpha = 1.0f;
};

}  // namespace rf
