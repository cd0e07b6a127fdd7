#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "app/game/MainLoop.h"
#include "composition/GameInput.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/scene/OrthographicCamera.h"
#include "platform/HeadlessBackend.h"
#include "sound/SoundManager.h"

namespace rf::test {

// An audio device that keeps what it was asked to play.
class RecordingAudio final : public IAudioBackend {
public:
    bool IsAvailable() const override { return true; }
    int LoadClip(std::span<const int16_t>) override { return clips++; }
    void PlayClip(int clip) override { played.push_back(clip); }
    void PlayMusic(int, bool) override { music = true; }
    void StopMusic() override { music = false; }
    bool IsMusicPlaying() const override { return music; }

    int clips = 0;
    std::vector<int> played;
    bool music = false;
};

// The whole game as `rocket-factory --headless` runs it, in this process,
// past its loading screen into the main scene, then driven frame by frame
// with hand-made input.
struct PlayedGame {
    static constexpr float kFrame = 1.0f / 60.0f;

    // `tutorialFinished` false: a new player's game, led through the
    // tutorial.
    explicit PlayedGame(int width = 450, int height = 975, bool tutorialFinished = true)
        : backend(Backend(width, height)), root(Options(dir.Path(), tutorialFinished), audio), loop(backend, root) {
        loop.Run(80, kFrame);
    }

    static HeadlessBackendOptions Backend(int width, int height) {
        HeadlessBackendOptions o;
        o.width = width;
        o.height = height;
        return o;
    }
    static GameRootOptions Options(const std::filesystem::path& dataDir, bool tutorialFinished = true) {
        GameRootOptions o;
        o.dataDir = dataDir;
        o.gameTimeClock = true;
        // The views' tests play past the tutorial.
        o.tutorialFinished = tutorialFinished;
        return o;
    }

    int Width() { return backend.Renderer().OutputWidth(); }
    int Height() { return backend.Renderer().OutputHeight(); }
    MainScene& Main() { return *root.Main(); }
    const OrthographicCamera& Camera() { return *root.Camera(); }
    float CameraY() { return Camera().Position().y; }

    // Frames through the loop, drawn into the offscreen image, with the
    // backend's scripted taps.
    void Run(uint64_t frames) { loop.Run(frames, kFrame); }
    // One frame with the given input and no drawing.
    void Step(const GameInput& in) { root.Frame(kFrame, in, Width(), Height()); }
    void Idle(int frames) {
        GameInput none;
        for (int i = 0; i < frames; ++i) Step(none);
    }
    void Pointer(PointerInput::Phase phase, float x, float y, int finger = 0) {
        GameInput in;
        in.pointers.push_back({phase, finger, x, y});
        Step(in);
    }
    // A finger pressed at `from`, moved by `dy` pixels over `frames` frames
    // and held there (not lifted).
    void DragBy(Vec2 from, float dy, int frames) {
        Pointer(PointerInput::Phase::Down, from.x, from.y);
        for (int i = 1; i <= frames; ++i)
            Pointer(PointerInput::Phase::Move, from.x,
                    from.y + dy * static_cast<float>(i) / static_cast<float>(frames));
    }
    void TapPixel(Vec2 at) {
        Pointer(PointerInput::Phase::Down, at.x, at.y);
        Pointer(PointerInput::Phase::Up, at.x, at.y);
    }
    void Escape() {
        GameInput in;
        in.escapeDown = true;
        Step(in);
    }
    // How often the effect was played since the recording began.
    long TimesPlayed(Audio effect) const {
        for (const AudioData& d : root.Sound()->audioDataList())
            if (d.CurrentAudio == effect && d.AudioPointer)
                return std::count(audio.played.begin(), audio.played.end(), *d.AudioPointer);
        return -1;
    }

    TempDir dir;
    RecordingAudio audio;
    HeadlessBackend backend;
    GameRoot root;
    MainLoop loop;
};

}  // namespace rf::test
