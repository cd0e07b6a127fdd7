#pragma once

#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace rf {

// IAudioBackend over SDL2_mixer. Clips are handed over as mono 16-bit PCM
// and converted by the mixer to whatever the device plays. Music takes a
// channel of its own so effects never cut it.
//
// Without a sound device the backend is unavailable, says so once in the
// log, and every call does nothing: the game starts either way.
class SdlAudioBackend final : public IAudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool IsAvailable() const override { return _open; }
    int LoadClip(std::span<const int16_t> samples) override;
    void PlayClip(int clip) override;
    void PlayMusic(int clip, bool loop) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;

    // Suspends or resumes everything (the app in the background).
    void SetPaused(bool paused);

private:
    Mix_Chunk* Chunk(int clip) const;

    bool _open = false;
    bool _subsystemStarted = false;
    std::vector<Mix_Chunk*> _chunks;
};

}  // namespace rf
