#pragma once

#include <algorithm>
#include <vector>

#include "screens/IEffectPlayer.h"

namespace rf::test {

// Keeps every sound it was asked to play, in order.
struct RecordingEffects final : IEffectPlayer {
    void PlaySound(Audio audio) override { played.push_back(audio); }
    long Count(Audio audio) const { return std::count(played.begin(), played.end(), audio); }
    std::vector<Audio> played;
};

}  // namespace rf::test
