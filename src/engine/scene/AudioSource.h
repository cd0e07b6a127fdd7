#pragma once

#include "engine/scene/Component.h"

namespace rf {

class IAudioBackend;

// A node's own sound: plays a clip handle through the audio backend, if
// there is one and it is available; otherwise playing is a quiet no-op.
class AudioSource : public Component {
public:
    explicit AudioSource(IAudioBackend* backend = nullptr, int clip = -1) : _backend(backend), _clip(clip) {}

    void SetBackend(IAudioBackend* backend) { _backend = backend; }
    int Clip() const { return _clip; }
    void SetClip(int clip) { _clip = clip; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    bool PlayOnStart() const { return _playOnStart; }
    void SetPlayOnStart(bool play) { _playOnStart = play; }

    // True when the clip was handed to the backend.
    bool Play() { return PlayOneShot(_clip); }
    bool PlayOneShot(int clip);

    void Start() override;

private:
    IAudioBackend* _backend;
    int _clip;
    bool _mute = false;
    bool _playOnStart = false;
};

}  // namespace rf
