#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace rf {

// One named clip: mono 16-bit PCM at kAudioSampleRate.
struct AudioClip {
    std::string name;
    std::vector<int16_t> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / kAudioSampleRate; }
};

}  // namespace rf
