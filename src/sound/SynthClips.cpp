/*
 * Gathers the effects and the music in one bank, both derived from a single seed.
 */
#include "sound/SynthClips.h"

#include <string>

#include "sound/SynthEffects.h"
#include "sound/SynthMusic.h"

namespace rf {

ClipBank SynthesizeGameClips(uint32_t seed) {
    ClipBank bank;
    AddEffectClips(bank, seed);
    // The XOR gives the music a seed different from the one passed to the effects.
    bank.Add(std::string(kMainMusicClip), SynthesizeMainMusic(seed ^ 0xA5A5A5A5u));
    return bank;
}

}  // namespace rf
