#pragma once

#include "engine/audio/IAudioBackend.h"

namespace rf {

// Audio for the headless game and machines without sound: nothing plays,
// clips still get handles so the game's bookkeeping is the same.
class SilentAudioBackend final : public IAudioBackend {
public:
    bool IsAvailable() const override { return false; }
    int LoadClip(std::span<const int16_t>) override { return -1; }
    void PlayClip(int) override {}
    void PlayMusic(int, bool) override {}
    void StopMusic() override {}
    bool IsMusicPlaying() const override { return false; }
};

}  // namespace rf
