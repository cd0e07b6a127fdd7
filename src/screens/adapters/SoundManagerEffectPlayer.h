#pragma once

#include "screens/IEffectPlayer.h"

namespace rf {

class SoundManager;

// The screens' effects played by a given sound manager on its native path
// at volume 1 (effects asked for while its clips load are dropped by it).
class SoundManagerEffectPlayer final : public IEffectPlayer {
public:
    explicit SoundManagerEffectPlayer(SoundManager& sound) : _sound(sound) {}
    void PlaySound(Audio audio) override;

private:
    SoundManager& _sound;
};

}  // namespace rf
