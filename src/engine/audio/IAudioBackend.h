#pragma once

#include <cstdint>
#include <span>

namespace rf {

// Mono 16-bit PCM at this rate is what our synthesised clips are made of.
inline constexpr int kAudioSampleRate = 44100;

// The platform's audio. With no sound device the backend reports itself
// unavailable and every call is a quiet no-op.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual bool IsAvailable() const = 0;
    // Copies the samples; returns a clip handle, or -1 when it cannot be loaded.
    virtual int LoadClip(std::span<const int16_t> samples) = 0;
    // Plays an effect on a free channel; effects overlap.
    virtual void PlayClip(int clip) = 0;
    virtual void PlayMusic(int clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
};

}  // namespace rf
