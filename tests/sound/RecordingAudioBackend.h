#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace rf::testing {

// Keeps every clip it is handed and every call made on it. `refuse` decides
// which loads fail; `available` mimics a machine without sound device.
class RecordingAudioBackend final : public IAudioBackend {
public:
    struct MusicCall {
        int clip;
        bool loop;
    };

    bool IsAvailable() const override { return available; }
    int LoadClip(std::span<const int16_t> samples) override {
        if (!available || (refuse && refuse(samples))) return -1;
        loaded.emplace_back(samples.begin(), samples.end());
        return static_cast<int>(loaded.size()) - 1;
    }
    void PlayClip(int clip) override { played.push_back(clip); }
    void PlayMusic(int clip, bool loop) override {
        musicCalls.push_back({clip, loop});
        musicPlaying = true;
    }
    void StopMusic() override { musicPlaying = false; }
    bool IsMusicPlaying() const override { return musicPlaying; }

    bool available = true;
    bool musicPlaying = false;
    std::function<bool(std::span<const int16_t>)> refuse;
    std::vector<std::vector<int16_t>> loaded;
    std::vector<int> played;
    std::vector<MusicCall> musicCalls;
};

}  // namespace rf::testing
