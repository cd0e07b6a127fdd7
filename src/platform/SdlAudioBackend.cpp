/*
 * Plays clips and music through SDL_mixer. The constructor opens the device, LoadClip wraps raw
 * samples in a WAV image and stores the decoded chunk, and the play calls look that chunk up by
 * its index. When the device did not open, _open stays false and the calls return early. Channel 0
 * is set aside for music, and effects share the others.
 */
#include "platform/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "engine/Log.h"
#include "platform/QuietStderr.h"

namespace rf {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;
constexpr int kChunkSamples = 1024;

void PutLE16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// A RIFF/WAVE image of the samples: the mixer converts a WAV it loads to the
// device's format, rate and channels.
std::vector<uint8_t> WaveImage(std::span<const int16_t> samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: four samples are 8 data bytes, so this
    // writes 44 and the whole image is 52 bytes.
    PutLE32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE32(out, 16);
    PutLE16(out, 1);  // PCM
    PutLE16(out, 1);  // mono
    PutLE32(out, static_cast<uint32_t>(kAudioSampleRate));
    // Bytes per second, then bytes per sample frame and bits per sample, all for one 16-bit
    // channel.
    PutLE32(out, static_cast<uint32_t>(kAudioSampleRate) * 2);
    PutLE16(out, 2);
    PutLE16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE32(out, dataBytes);
    for (int16_t s : samples) PutLE16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    std::string failure;
    {
        // Without a sound card the sound libraries print pages of their own.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, kChunkSamples) != 0) {
            failure = Mix_GetError();
            // The subsystem did start, and the destructor will not stop it because
            // _subsystemStarted is still false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        // The quiet scope has ended by now, so stderr is restored before the warning is logged.
        Log::Warning("audio: no sound device (" + failure + "), the game runs silent");
        return;
    }
    _subsystemStarted = true;
    Mix_AllocateChannels(kChannels);
    // Effects pick free channels among the rest.
    Mix_ReserveChannels(1);
    _open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_open) {
        // Playback stops first, so no channel is still reading a chunk when it is freed. Chunks go
        // before the mixer closes.
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : _chunks) {
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::LoadClip(std::span<const int16_t> samples) {
    if (!_open || samples.empty()) return -1;
    const std::vector<uint8_t> wave = WaveImage(samples);
    SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (rw == nullptr) return -1;
    // The 1 makes the mixer close rw, even on failure. The chunk holds its own converted audio, so
    // the local WAV bytes may go afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr) {
        Log::Warning(std::string("audio: a clip could not be loaded: ") + Mix_GetError());
        return -1;
    }
    _chunks.push_back(chunk);
    // The index is the clip's id; chunks are never removed before destruction, so ids stay valid.
    return static_cast<int>(_chunks.size()) - 1;
}

Mix_Chunk* SdlAudioBackend::Chunk(int clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= _chunks.size()) return nullptr;
    return _chunks[static_cast<std::size_t>(clip)];
}

void SdlAudioBackend::PlayClip(int clip) {
    if (!_open) return;
    // Channel -1 takes the first free unreserved channel; with all 15 busy the effect is dropped.
    if (Mix_Chunk* chunk = Chunk(clip)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudioBackend::PlayMusic(int clip, bool loop) {
    if (!_open) return;
    // Starting music replaces whatever plays on its channel; -1 repeats without end, 0 plays once.
    if (Mix_Chunk* chunk = Chunk(clip)) Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::StopMusic() {
    if (_open) Mix_HaltChannel(kMusicChannel);
}

bool SdlAudioBackend::IsMusicPlaying() const {
    // A paused channel still counts as playing.
    return _open && Mix_Playing(kMusicChannel) != 0;
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (!_open) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace rf
