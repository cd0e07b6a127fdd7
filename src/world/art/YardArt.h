#pragma once

#include <array>

#include "engine/render/IRenderer.h"

namespace rf {

class ArtRegistry;

// The rocket yard's pictures: the sky with its sun and clouds, the far hills,
// the ground, the rocket's six stages with their scaffolding, outline and
// pad, the minions (animated, three skins) and the rocket builder.
class YardArt {
public:
    static void Register(ArtRegistry& art);

    // The rocket's stages bottom to top, in units above its foot: each
    // stage's box (its picture's node has this size, centred on the box).
    struct StageBox {
        float bottom, top, width;
        float Height() const { return top - bottom; }
        float CenterY() const { return (bottom + top) * 0.5f; }
    };
    static constexpr int kStageCount = 6;
    static constexpr std::array<StageBox, kStageCount> kStages{{
        {0.0f, 1.15f, 3.1f},
        {1.15f, 2.35f, 1.6f},
        {2.35f, 3.55f, 1.6f},
        {3.55f, 4.75f, 1.6f},
        {4.75f, 5.8f, 1.6f},
        {5.8f, 7.6f, 1.6f},
    }};
    static constexpr float kRocketHeight = 7.6f;
    // The scaffolding stands this wide around the body.
    static constexpr float kScaffoldWidth = 2.7f;

    // Colours tests look for.
    static constexpr Color kSkyTop{41, 128, 222, 255};
    static constexpr Color kSkyHorizon{179, 229, 252, 255};
    static constexpr Color kRocketWhite{250, 250, 252, 255};
    static constexpr Color kRocketRed{229, 57, 53, 255};
    static constexpr Color kMinionYellow{255, 213, 79, 255};
    static constexpr Color kGold{255, 202, 40, 255};
};

}  // namespace rf
