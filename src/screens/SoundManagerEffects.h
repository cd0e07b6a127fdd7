#pragma once

#include "screens/IEffectPlayer.h"

namespace rf {

// Sends the screens' effects to the live sound manager (its global
// instance), on the native path at volume 1. With no manager yet, or while
// its clips are loading, the effect is silently dropped.
class SoundManagerEffects final : public IEffectPlayer {
public:
    void PlaySound(Audio audio) override;
};

}  // namespace rf
