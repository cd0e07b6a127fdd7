#pragma once

#include "sound/Audio.h"

namespace rf {

class IEffectPlayer;

// A decorative sound that does not start again while it still plays. The
// effect player cannot be asked, so the sound counts down its own length.
class AmbientSound {
public:
    static constexpr float kDefaultSeconds = 1.2f;

    AmbientSound(IEffectPlayer& effects, Audio clip, float seconds = kDefaultSeconds)
        : _effects(&effects), _clip(clip), _seconds(seconds) {}

    void SetClip(Audio clip) { _clip = clip; }
    Audio Clip() const { return _clip; }
    bool IsPlaying() const { return _left > 0.0f; }
    // Plays unless it is playing; returns whether it started.
    bool Play();
    void Update(float dt) { _left = _left > dt ? _left - dt : 0.0f; }

private:
    IEffectPlayer* _effects;
    Audio _clip;
    float _seconds;
    float _left = 0.0f;
};

}  // namespace rf
