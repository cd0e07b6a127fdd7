#pragma once

#include <future>
#include <memory>
#include <random>
#include <vector>

#include "engine/Scheduler.h"
#include "sound/Audio.h"
#include "sound/AudioData.h"
#include "sound/SoundClips.h"

namespace rf {

class IAudioBackend;

// Plays the looping music and the short effects. Views ask for an effect by
// its Audio value through instance().
//
// The first manager created becomes instance() and lives for the rest of the
// run; a second one (arriving with a reloaded scene) removes itself at once:
// it reads nothing, loads nothing and plays nothing, and its owner should
// drop it. Creating the live manager reads the music and sound switches from
// PrefsHelper (a store must be installed) and starts one load step per
// effect on the scheduler: each waits the first frame and loads its clip on
// the second, so effects asked for before then are silently dropped. The
// music starts on the first frame. Main thread only.
//
// Both playback paths end in the same backend mixer: the native path plays
// the clip loaded at start, effects overlapping; the engine path is kept for
// callers that prefer it and plays the same loaded clip.
class SoundManager {
public:
    // `random` picks the minion voices. The scheduler, backend and random
    // source must outlive the manager.
    SoundManager(IAudioBackend& audio, Scheduler& scheduler, SoundClips clips, std::mt19937& random);
    // The clips still being made (synthesized on a worker): the load steps
    // and the music wait for them, frame by frame, without blocking.
    SoundManager(IAudioBackend& audio, Scheduler& scheduler, std::future<SoundClips> clips, std::mt19937& random);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The one live manager, or nullptr.
    static SoundManager* instance();
    // Both read as on until a manager has read the preferences; later
    // changes of the preferences count from the next start.
    static bool IsMusicEnabled();
    static bool IsSoundEnabled();

    // The settings screen's switches, applied at once (the preferences are
    // the caller's to store): music off stops it, on starts it again.
    void SetMusicEnabled(bool enabled);
    void SetSoundEnabled(bool enabled);

    // Waits until the clips are made and loads every effect (and starts the
    // music) that has not loaded yet: a scene that must have its sounds from
    // its first frame on.
    void WaitForClips();
    bool HasClips() const { return _hasClips; }

    // True for a second manager that stepped aside.
    bool IsRemoved() const { return _removed; }

    // Plays an effect once loaded; the volume is not applied (every effect
    // plays at full clip level).
    void PlaySound(Audio audio, bool isEnginePreferred = false, float volume = 1.0f);
    // One of the seven minion voices at random.
    void PlayerMinionSound();
    // Starts the looping music unless it already plays; with music switched
    // off the clip is set but not started.
    void PlayMainMusic();

    void PlaySFX(const AudioData& audioData, bool isEnginePreferred, float volume);
    void PlayByEnginePlayer(const AudioData& audioData, float volume);

    // The loaded effects, in load order.
    const std::vector<AudioData>& audioDataList() const { return _audioDataList; }
    // The clip the music player holds (nullptr before PlayMainMusic set it).
    const AudioClip* MusicClip() const { return _musicSourceClip.get(); }

private:
    void Start();
    // Takes the clips once made; false while they are not.
    bool TakeClipsIfReady();
    void LoadSoundList();
    AudioData PickClip(Audio audio) const;
    void FinishLoad(AudioData data);
    bool LoadMusicClip();

    IAudioBackend& _audio;
    Scheduler& _scheduler;
    SoundClips _clips;
    std::future<SoundClips> _pending;
    bool _hasClips = false;
    std::mt19937& _random;
    bool _removed = false;

    std::vector<AudioData> _audioDataList;
    std::vector<TimerHandle> _loadSteps;
    TimerHandle _firstFrame;

    std::shared_ptr<const AudioClip> _musicSourceClip;
    std::optional<int> _musicHandle;
    bool _musicLoadFailed = false;
};

}  // namespace rf
