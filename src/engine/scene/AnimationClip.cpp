/*
 * Samples a keyframe track, holding the end values outside its range and interpolating or stepping
 * inside it; keys must be sorted by time.
 */
#include "engine/scene/AnimationClip.h"

#include <algorithm>

namespace rf {

std::array<float, 4> AnimationTrack::Sample(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Strictly between the end keys, both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    // Active never blends: the earlier key holds until the next one's time.
    if (property == AnimatedProperty::Active) {
        return prev->value;
    }
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * f;
    }
    return out;
}

}  // namespace rf
