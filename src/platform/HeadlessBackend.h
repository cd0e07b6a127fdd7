#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"
#include "platform/IPlatformBackend.h"
#include "platform/SilentAudioBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace rf {

class SdlRenderer;

// A tap the headless run plays: finger 0 goes down at (x, y) on frame
// `frame` and comes up there one frame later.
struct ScriptedTap {
    float x = 0.0f;
    float y = 0.0f;
    uint64_t frame = 0;
};

struct HeadlessBackendOptions {
    int width = 450;
    int height = 975;
    double frameSeconds = 1.0 / 60.0;
    std::vector<ScriptedTap> taps;
    // Empty: FontLocator's search.
    std::filesystem::path fontDir;
};

// Renders into an offscreen image (shapes by our rasteriser, text by SDL's
// software renderer): no video driver, no display and no sound device are
// needed. Time moves by a fixed
// step per presented frame, input comes from the script.
class HeadlessBackend final : public IPlatformBackend {
public:
    // Throws std::runtime_error when the image or its renderer cannot be made.
    explicit HeadlessBackend(HeadlessBackendOptions options);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    IRenderer& Renderer() override;
    IAudioBackend& Audio() override { return _audio; }
    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Present() override;
    double Seconds() const override { return static_cast<double>(_frame) * _options.frameSeconds; }
    void WaitForNextFrame(double, double) override {}

    uint64_t Frame() const { return _frame; }
    // Adds a tap to the script (a test that aims at what it sees).
    void AddTap(ScriptedTap tap) { _options.taps.push_back(tap); }
    // Writes the image as it is now; empty on success, else the reason.
    std::string WritePng(const std::filesystem::path& file) const;
    SDL_Surface* Surface() const { return _surface; }
    // The colour at a pixel of the image (transparent black outside it).
    Color PixelAt(int x, int y) const;

private:
    HeadlessBackendOptions _options;
    uint64_t _frame = 0;
    bool _ttfStarted = false;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    SilentAudioBackend _audio;
};

}  // namespace rf
