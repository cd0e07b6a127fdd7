#pragma once

#include <memory>
#include <optional>

#include "sound/Audio.h"
#include "sound/AudioClip.h"

namespace rf {

// One effect as loaded by the sound manager.
struct AudioData {
    Audio CurrentAudio = Audio::buttop_tap;
    std::shared_ptr<const AudioClip> Clip;
    // The backend's handle of the loaded clip; none when the load failed.
    std::optional<int> AudioPointer;
};

}  // namespace rf
