/*
 * Starts the clip only once the last countdown has run out, then refills it.
 */
#include "world/ambient/AmbientSound.h"

#include "screens/IEffectPlayer.h"

namespace rf {

bool AmbientSound::Play() {
    if (IsPlaying()) return false;
    _effects->PlaySound(_clip);
    _left = _seconds;
    return true;
}

}  // namespace rf
