/*
 * Plays effects and music from clips that may still be in the making when the manager is built.
 * Start registers the first manager, then schedules one load step per effect and one step that
 * starts the music. These steps poll TakeClipsIfReady until the clips arrive, unless WaitForClips
 * blocks and finishes the work at once. Loaded effects collect in _audioDataList, where PlaySound
 * looks them up. The on/off switches are shared by the whole file, and a second manager marks
 * itself removed, so its play and switch calls do nothing.
 */
#include "sound/SoundManager.h"

#include <chrono>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/audio/IAudioBackend.h"
#include "state/PrefsHelper.h"

namespace rf {

namespace {

SoundManager* gInstance = nullptr;
// Both switches stay true until a manager reads the preferences in Start, and they keep their last
// value after that manager is gone.
bool gIsMusicEnabled = true;
bool gIsSoundEnabled = true;

bool NameContains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

}  // namespace

SoundManager* SoundManager::instance() {
    return gInstance;
}
bool SoundManager::IsMusicEnabled() {
    return gIsMusicEnabled;
}
bool SoundManager::IsSoundEnabled() {
    return gIsSoundEnabled;
}

SoundManager::SoundManager(IAudioBackend& audio, Scheduler& scheduler, SoundClips clips, std::mt19937& random)
    : _audio(audio), _scheduler(scheduler), _clips(std::move(clips)), _hasClips(true), _random(random) {
    Start();
}

SoundManager::SoundManager(IAudioBackend& audio, Scheduler& scheduler, std::future<SoundClips> clips,
                           std::mt19937& random)
    : _audio(audio), _scheduler(scheduler), _pending(std::move(clips)), _random(random) {
    Start();
}

bool SoundManager::TakeClipsIfReady() {
    if (_hasClips) return true;
    // A deferred synthesis (no threads) runs here, when first asked for.
    if (!_pending.valid() || _pending.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
    // get() works only once and leaves the future invalid, which is why _hasClips is tested before
    // the future is touched.
    _clips = _pending.get();
    _hasClips = true;
    return true;
}

void SoundManager::WaitForClips() {
    if (_removed) return;
    if (!_hasClips && _pending.valid()) _pending.wait();
    if (!TakeClipsIfReady()) return;
    // The steps still waiting load now, in their order.
    for (TimerHandle& step : _loadSteps) step.Dispose();
    // Each load appends one entry in enum order, so the list's size is the next effect to load:
    // with 10 entries present, this resumes at value 10, line_unlocked.
    for (auto i = _audioDataList.size(); i < static_cast<std::size_t>(kAudioCount); ++i)
        FinishLoad(PickClip(static_cast<Audio>(i)));
    // An active handle means the music step has not finished; it is disposed so that the music is
    // not started a second time.
    if (_firstFrame.IsActive()) {
        _firstFrame.Dispose();
        PlayMainMusic();
    }
}

void SoundManager::Start() {
    if (gInstance != nullptr) {
        _removed = true;
        return;
    }
    // Read before claiming the instance: a missing store throws, and a
    // half-made manager must not stay registered.
    const bool sound = PrefsHelper::IsSoundEnabled();
    const bool music = PrefsHelper::IsMusicEnabled();
    gInstance = this;
    gIsSoundEnabled = sound;
    gIsMusicEnabled = music;
    if (!_audio.IsAvailable()) {
        Log::Info("sound: no audio device, the game plays silent");
    }
    LoadSoundList();
    // From the first frame on, once the clips are made.
    _firstFrame = _scheduler.Step([this](double) {
        if (!TakeClipsIfReady()) return true;
        PlayMainMusic();
        return false;
    });
}

SoundManager::~SoundManager() {
    // A removed manager must not clear the registration of the one that is still in use.
    if (gInstance == this) gInstance = nullptr;
}

void SoundManager::LoadSoundList() {
    _audioDataList.reserve(kAudioCount);
    _loadSteps.reserve(kAudioCount);
    for (int i = 0; i < kAudioCount; ++i) {
        bool waited = false;
        _loadSteps.push_back(_scheduler.Step([this, waited, i](double) mutable {
            // The first call only sets the flag, so an effect loads on its second call at the
            // earliest. The flag lives in the lambda's own copy, hence mutable, and returning true
            // asks for another call.
            if (!waited) {
                waited = true;
                return true;
            }
            if (!TakeClipsIfReady()) return true;
            FinishLoad(PickClip(static_cast<Audio>(i)));
            return false;
        }));
    }
}

AudioData SoundManager::PickClip(Audio audio) const {
    AudioData data;
    data.CurrentAudio = audio;
    const std::string_view name = AudioName(audio);
    if (const int field = SoundClips::FieldOf(audio); field >= 0) {
        data.Clip = _clips.effects[static_cast<std::size_t>(field)];
    } else if (NameContains(name, "minion")) {
        // The voice number is the last character of the name, so minion_7 gives 7; this holds for
        // one-digit numbers only.
        const int k = name.back() - '0';
        if (k >= 1 && static_cast<std::size_t>(k) <= _clips.minionSounds.size()) {
            data.Clip = _clips.minionSounds[static_cast<std::size_t>(k - 1)];
        } else if (_audio.IsAvailable()) {
            // A short list must not take the game down: this voice stays silent.
            // Without a device no clips are made, and none is missed.
            Log::Error("sound: minion sound " + std::to_string(k) + " is missing (" +
                       std::to_string(_clips.minionSounds.size()) + " minion sounds given)");
        }
    }
    return data;
}

void SoundManager::FinishLoad(AudioData data) {
    const std::string_view name = AudioName(data.CurrentAudio);
    if (data.Clip == nullptr) {
        // Without a device no clips are made, and none is missed.
        if (_audio.IsAvailable()) Log::Error("sound: no clip for " + std::string(name) + ", it stays silent");
    } else {
        const int handle = _audio.LoadClip(data.Clip->samples);
        if (handle >= 0) {
            data.AudioPointer = handle;
        } else if (_audio.IsAvailable()) {
            // Without a device every load fails; the backend has said so once.
            Log::Error("sound: could not load " + std::string(name) + " (" + data.Clip->name +
                       "): the file does not exist or the platform's limit on audio tracks was reached");
        }
    }
    // Appended even when the clip is missing or failed to load, because WaitForClips counts
    // entries to find where to resume.
    _audioDataList.push_back(std::move(data));
}

void SoundManager::PlaySound(Audio audio, bool isEnginePreferred, float volume) {
    if (_removed) return;
    // An effect whose load step has not run yet has no entry, so the request is dropped, not
    // queued.
    for (const AudioData& data : _audioDataList) {
        if (data.CurrentAudio == audio) {
            PlaySFX(data, isEnginePreferred, volume);
            return;
        }
    }
}

void SoundManager::PlaySFX(const AudioData& audioData, bool isEnginePreferred, float volume) {
    // The sound switch is tested here for both routes below; PlayByEnginePlayer does not test it
    // again.
    if (_removed || !gIsSoundEnabled) return;
    if (isEnginePreferred) {
        PlayByEnginePlayer(audioData, volume);
        return;
    }
    if (audioData.AudioPointer) _audio.PlayClip(*audioData.AudioPointer);
}

void SoundManager::PlayByEnginePlayer(const AudioData& audioData, float /*volume*/) {
    if (_removed || audioData.Clip == nullptr) return;
    if (audioData.AudioPointer) _audio.PlayClip(*audioData.AudioPointer);
}

void SoundManager::PlayerMinionSound() {
    if (_removed) return;
    // Both bounds are inclusive, matching the 1 to 7 that MinionAudio accepts. The shared
    // generator advances even when sound is switched off.
    const int k = std::uniform_int_distribution<int>(1, kMinionSoundCount)(_random);
    PlaySound(MinionAudio(k), false, 1.0f);
}

// Loads the music at most once: success is kept in _musicHandle and failure in _musicLoadFailed,
// so later calls do not retry. The caller must have checked that MainMusic is not null.
bool SoundManager::LoadMusicClip() {
    if (_musicHandle) return true;
    if (_musicLoadFailed) return false;
    const int handle = _audio.LoadClip(_clips.MainMusic->samples);
    if (handle < 0) {
        _musicLoadFailed = true;
        if (_audio.IsAvailable()) {
            Log::Error("sound: could not load the music (" + _clips.MainMusic->name + ")");
        }
        return false;
    }
    _musicHandle = handle;
    return true;
}

void SoundManager::SetMusicEnabled(bool enabled) {
    if (_removed) return;
    gIsMusicEnabled = enabled;
    if (!enabled) {
        if (_audio.IsMusicPlaying()) _audio.StopMusic();
        return;
    }
    // Before the first frame the music has not been set up yet; it starts then.
    if (_musicSourceClip != nullptr) PlayMainMusic();
}

void SoundManager::SetSoundEnabled(bool enabled) {
    if (_removed) return;
    // Affects later requests only; an effect already started is not stopped here.
    gIsSoundEnabled = enabled;
}

void SoundManager::PlayMainMusic() {
    if (_removed || _clips.MainMusic == nullptr) return;
    // Music that is already playing is left alone, so a repeated call does not restart it.
    if (_musicSourceClip == _clips.MainMusic && _audio.IsMusicPlaying()) return;
    // Set even while music is switched off, since SetMusicEnabled starts the music later only if
    // this is not null.
    _musicSourceClip = _clips.MainMusic;
    if (!LoadMusicClip()) return;
    if (gIsMusicEnabled) _audio.PlayMusic(*_musicHandle, true);
}

}  // namespace rf
