#pragma once

#include <cstdint>
#include <string_view>

#include "sound/ClipBank.h"

namespace rf {

inline constexpr std::string_view kMainMusicClip = "main_music";
inline constexpr uint32_t kDefaultSynthSeed = 0x52464143u;

// Every clip of the game, synthesized in memory: the effects (see
// AddEffectClips) and the main music under kMainMusicClip. The same seed
// always gives the same samples.
ClipBank SynthesizeGameClips(uint32_t seed = kDefaultSynthSeed);

}  // namespace rf
