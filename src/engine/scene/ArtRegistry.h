#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/IRenderer.h"
#include "engine/scene/Affine2.h"

namespace rf {

class Shapes;

// Where an animated picture is in its animation.
struct ArtPose {
    std::string_view animation;
    float time = 0;  // seconds into the animation (within the current loop)
    std::string_view skin;
};

// The game's pictures by name. Every picture is a drawing function; the
// shapes it gets already map the picture's own units to pixels and carry
// the alpha of the canvas groups above it. The box of `size` is centred on
// the origin, y up. An artist could swap a drawing for an image here
// without any view noticing.
class ArtRegistry {
public:
    using Draw = std::function<void(Shapes& shapes, const Affine2& toPixels, Vec2 size, Color tint, float alpha)>;
    using DrawAnimated = std::function<void(Shapes& shapes, const Affine2& toPixels, Vec2 size, Color tint, float alpha,
                                            const ArtPose& pose)>;

    struct Animated {
        DrawAnimated draw;
        // Above 0: the picture depends only on its pose (never on the
        // alpha), and poses this many seconds apart are drawn alike, so a
        // renderer may keep each pose rasterised (a crowd of the same
        // figure). Its animations then step by this much.
        float keptPoseStep = 0.0f;
    };

    // A later registration of the same name replaces the earlier one.
    void Register(std::string name, Draw draw);
    void RegisterAnimated(std::string name, DrawAnimated draw, float keptPoseStep = 0.0f);

    const Draw* Find(std::string_view name) const;
    const DrawAnimated* FindAnimated(std::string_view name) const;
    const Animated* FindAnimatedEntry(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr || FindAnimated(name) != nullptr; }

private:
    std::map<std::string, Draw, std::less<>> _pictures;
    std::map<std::string, Animated, std::less<>> _animated;
};

}  // namespace rf
