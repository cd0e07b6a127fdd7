/*
 * Hands a clip handle to the audio backend once all conditions for playing hold, on request or
 * from Start.
 */
#include "engine/scene/AudioSource.h"

#include "engine/audio/IAudioBackend.h"

namespace rf {

bool AudioSource::PlayOneShot(int clip) {
    // A negative handle, the default, means no clip.
    if (_mute || clip < 0 || _backend == nullptr || !_backend->IsAvailable() || !IsActiveAndEnabled()) {
        return false;
    }
    _backend->PlayClip(clip);
    return true;
}

void AudioSource::Start() {
    if (_playOnStart) {
        Play();
    }
}

}  // namespace rf
