#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FullscreenSwitch.h"
#include "platform/IPlatformBackend.h"
#include "platform/WindowPlacement.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace rf {

class SdlAudioBackend;
class SdlRenderer;

struct WindowOptions {
    // Window size in screen points; a display too small for it gets the
    // largest window of the same shape that fits.
    int width = 450;
    int height = 975;
    // Where the window stood last time; used only when enough of it lies on
    // a display, else the window is centred.
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;
    // Empty: FontLocator's search.
    std::filesystem::path fontDir;
    // SDL's software renderer (with our rasteriser) even where a hardware
    // one exists.
    bool software = false;
};

// The game's window: a resizable, high-DPI aware SDL window with a hardware
// renderer (vsync) or, when there is none, SDL's software renderer; SDL2_mixer
// audio (silent without a device); mouse, touch, wheel, keys and the
// minimise/focus changes as background and foreground. Full screen is the
// desktop's, or the window covering its display where no window manager
// gives one (FullscreenSwitch).
class SdlWindowBackend final : public IPlatformBackend {
public:
    // Throws std::runtime_error naming the reason when no window can be opened.
    explicit SdlWindowBackend(const WindowOptions& options);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    IRenderer& Renderer() override;
    IAudioBackend& Audio() override;
    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Present() override;
    double Seconds() const override;
    void WaitForNextFrame(double frameStartSeconds, double targetFrameSeconds) override;
    void ToggleFullscreen() override;

    bool IsSoftware() const { return _software; }
    bool IsFullscreen() const { return _fullscreen->IsOn(); }
    // The browser's page was hidden or shown: the sound pauses with it. The
    // game itself hears of it from the page (it cannot wait for a frame).
    void SetPageHidden(bool hidden);
    // The window's last size and position while it was neither full screen
    // nor maximised: what the next run opens with.
    const WindowPlacement& Placement() const { return _placement; }

private:
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& events);
    // Window points to output pixels.
    void ToPixels(float& x, float& y) const;
    int32_t FingerSlot(int64_t fingerId);
    void SetBackground(bool background, std::vector<PlatformEvent>& events);
    void RememberPlacement();
    void DisplayChanged(std::vector<PlatformEvent>& events);

    bool _sdlStarted = false;
    bool _ttfStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlAudioBackend> _audio;
    bool _software = false;
    bool _vsync = false;
    bool _background = false;
    std::map<int64_t, int32_t> _fingers;
    uint64_t _counterFrequency = 1;
    WindowPlacement _placement;
    // X: a window is placed by its frame's corner (see RememberPlacement).
    bool _framePlacedAtPosition = false;
    std::unique_ptr<FullscreenSwitch::Window> _fullscreenWindow;
    std::unique_ptr<FullscreenSwitch> _fullscreen;
};

}  // namespace rf
