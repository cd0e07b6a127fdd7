#pragma once

#include <array>
#include <string>
#include <vector>

namespace rf {

// What a track of a clip drives.
enum class AnimatedProperty {
    Position,  // local x, y (2 values)
    Scale,     // local scale x, y (2 values)
    Rotation,  // degrees (1 value)
    // Canvas group alpha if the node has one, else the sprite's or text's alpha.
    Alpha,
    Color,   // sprite or text colour, r g b a in 0…1 (4 values)
    Active,  // the node's active flag: value above 0.5 is on (stepped)
};

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{};
};

// Keyframes of one property of the node at `path` below the animated node
// ("" is the animated node itself), sampled linearly between keys and held
// before the first and after the last.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // in time order

    std::array<float, 4> Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

}  // namespace rf
