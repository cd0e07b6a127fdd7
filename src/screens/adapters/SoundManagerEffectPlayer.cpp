/*
 * Passes each effect to a manager that must outlive the player.
 */
#include "screens/adapters/SoundManagerEffectPlayer.h"

#include "sound/SoundManager.h"

namespace rf {

void SoundManagerEffectPlayer::PlaySound(Audio audio) {
    _sound.PlaySound(audio, false, 1.0f);
}

}  // namespace rf
