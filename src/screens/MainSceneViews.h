#pragma once

#include "engine/render/IRenderer.h"

namespace rf {

// One group of the main scene's views. The main scene builds the groups once
// the simulation exists, drives them every frame and takes them down before
// the scene's nodes.
class MainSceneViews {
public:
    virtual ~MainSceneViews() = default;
    // After the simulation's frame, before the scene's own frame.
    virtual void Update(float /*deltaSeconds*/) {}
    // The canvas is 1125 units wide; its height follows the screen.
    virtual void SetCanvasSize(Vec2 /*size*/) {}
};

}  // namespace rf
