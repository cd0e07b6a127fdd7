#pragma once

#include "sound/Audio.h"

namespace rf {

// Where screens send their sound effects (the sound manager in the game, a
// recorder in tests). Effects play at volume 1 on the native path.
class IEffectPlayer {
public:
    virtual ~IEffectPlayer() = default;
    virtual void PlaySound(Audio audio) = 0;
};

}  // namespace rf
