/*
 * Looks up the global sound manager at each call and keeps no pointer between effects.
 */
#include "screens/SoundManagerEffects.h"

#include "sound/SoundManager.h"

namespace rf {

void SoundManagerEffects::PlaySound(Audio audio) {
    if (SoundManager* manager = SoundManager::instance()) {
        manager->PlaySound(audio, false, 1.0f);
    }
}

}  // namespace rf
