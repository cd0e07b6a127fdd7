/*
 * Opens the game's SDL window, picks a hardware or software renderer for it and serves the main
 * loop. The constructor brings SDL, SDL_ttf, the window, the full-screen switch, the renderer and
 * audio up in that order, since each later step leans on earlier ones, and the destructor takes
 * the SDL parts down again in a matching order. PollEvents drains SDL's queue through Translate,
 * Present shows a frame and prepares the next, and WaitForNextFrame sleeps out the frame's budget.
 * The _background flag ties these together: events set it, audio pauses by it and the frame wait
 * depends on it.
 */
#include "platform/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/FontLocator.h"
#include "platform/SdlAudioBackend.h"
#include "platform/SdlRenderer.h"
#include "platform/WindowManagerProbe.h"

namespace rf {

namespace {

constexpr const char* kTitle = "Rocket Factory";

// Reads SDL's last error, so it must be called before another SDL call can replace that message.
std::runtime_error Failure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

#ifndef __EMSCRIPTEN__
// The largest size of the requested shape that fits the display's usable
// area (taskbars excluded).
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // One factor for both sides keeps the shape, and the 1.0 stops a small window from being
    // enlarged. A 1900 by 950 request on a usable 1000 by 1000 gives a factor of 0.5, so 950 by
    // 475. Both sizes must be positive on entry, as they are divisors.
    const double scale = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}
#endif

// The usable areas of every display.
std::vector<WindowPlacement::Area> DisplayAreas() {
    std::vector<WindowPlacement::Area> areas;
    const int count = SDL_GetNumVideoDisplays();
    // A failed count is negative and skips the loop, and a display whose bounds cannot be read is
    // left out, so the list may be empty.
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// A GPU the kernel knows: a DRM device, or NVIDIA's own driver. Elsewhere
// (other systems) assume one.
bool HasGraphicsDevice() {
#ifdef __linux__
    // The error_code overloads do not throw when a path is missing: without /dev/dri the iterator
    // starts at its end and the answer is false.
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // Other entries, such as the by-path directory, do not count as a device.
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
#else
    return true;
#endif
}

// The GL renderer's name when the accelerated renderer is GL drawn in
// software (Mesa's llvmpipe, softpipe, swrast); empty otherwise.
std::string SoftwareGl(SDL_Renderer* renderer) {
    // Needs the renderer's GL context to be current, so it is called right after the renderer is
    // made. A renderer whose name lacks "opengl", such as Direct3D or Metal, gives an empty answer
    // before GL is asked for.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).find("opengl") == std::string_view::npos)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched at run time, so the program need not link against a GL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(soft) != std::string::npos) return text;
    return {};
}

// The SDL window as the full-screen switch sees it.
class SdlFullscreenWindow final : public FullscreenSwitch::Window {
public:
    // Borrows the window, which the backend creates and destroys.
    explicit SdlFullscreenWindow(SDL_Window* window) : _window(window) {}

    bool ManagerDoesFullscreen() override { return WindowManagerDoesFullscreen(_window); }
    void SetSystemFullscreen(bool on) override {
        // A failure is only logged. IsSystemFullscreen reads the window's real flags, so it tells
        // whether the switch took effect.
        if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Warning(std::string("window: full screen: ") + SDL_GetError());
    }
    bool IsSystemFullscreen() const override {
        // SDL's desktop flag includes the bit of plain full screen, so this is true for either
        // kind.
        return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    FullscreenSwitch::Rect Geometry() const override {
        FullscreenSwitch::Rect r;
        SDL_GetWindowPosition(_window, &r.x, &r.y);
        SDL_GetWindowSize(_window, &r.w, &r.h);
        return r;
    }
    FullscreenSwitch::Rect DisplayBounds() const override {
        SDL_Rect b{0, 0, 0, 0};
        // SDL answers with a negative index on failure, which becomes the first display; the next
        // line falls back to it as well when the bounds cannot be read.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
        if (SDL_GetDisplayBounds(display, &b) != 0) SDL_GetDisplayBounds(0, &b);
        return {b.x, b.y, b.w, b.h};
    }
    void SetBordered(bool bordered) override { SDL_SetWindowBordered(_window, bordered ? SDL_TRUE : SDL_FALSE); }
    void SetGeometry(const FullscreenSwitch::Rect& r) override {
        SDL_SetWindowPosition(_window, r.x, r.y);
        SDL_SetWindowSize(_window, std::max(1, r.w), std::max(1, r.h));
    }

private:
    SDL_Window* _window;
};

}  // namespace

SdlWindowBackend::SdlWindowBackend(const WindowOptions& options) {
    // The hints must be set before SDL_Init, because the video driver reads the DPI setting while
    // it starts.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Touch and mouse arrive as themselves; we do not want each copied as
    // the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw Failure("window: cannot start SDL video");
    _sdlStarted = true;
    // SDL's last resorts draw where nobody sees; only take them when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    // A driver named in the environment counts as asked for, while an empty variable counts as
    // unset.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (chosen == nullptr || chosen[0] == '\0'))
        throw std::runtime_error("window: no display to open the window on (SDL found only its '" + driver +
                                 "' driver); run the game in a desktop session, or with --headless");
    if (TTF_Init() != 0) throw std::runtime_error(std::string("window: SDL_ttf: ") + TTF_GetError());
    _ttfStarted = true;

    // At least 1, because FitToDisplay divides by both.
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
#ifndef __EMSCRIPTEN__
    FitToDisplay(width, height);
#endif
    // Full screen comes once the window stands (FullscreenSwitch), so that
    // leaving it finds the window's own size and place.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // A position needs both coordinates; with one missing the window is centred.
    if (options.x && options.y) {
        WindowPlacement wanted;
        wanted.width = width;
        wanted.height = height;
        wanted.x = options.x;
        wanted.y = options.y;
        const std::vector<WindowPlacement::Area> displays = DisplayAreas();
        // Tested with the size after fitting, as that is the size the window will have.
        if (wanted.IsReachableOn(displays)) {
            x = *options.x;
            y = *options.y;
        } else {
            Log::Info("window: the remembered position is off every display, centring the window");
        }
    }
    _window = SDL_CreateWindow(kTitle, x, y, width, height, flags);
    if (_window == nullptr) throw Failure("window: cannot open the window");
    // RememberPlacement takes the frame's borders off the position only under this driver.
    _framePlacedAtPosition = driver == "x11";
    SDL_SetWindowMinimumSize(_window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    // Set directly first, because RememberPlacement may return early, for instance when the window
    // opens maximised, and the placement would then have no size.
    _placement.width = width;
    _placement.height = height;
    // The switch is given a reference to this adapter, so the adapter must exist first and outlive
    // it.
    _fullscreenWindow = std::make_unique<SdlFullscreenWindow>(_window);
    _fullscreen = std::make_unique<FullscreenSwitch>(*_fullscreenWindow);
    // Must follow the creation of _fullscreen: without it the call returns at once.
    RememberPlacement();

    // Software GL (a virtual display, a machine without a graphics driver)
    // costs more CPU and a hundred megabytes more than our own rasteriser
    // on SDL's software renderer; without a graphics device it is not even
    // tried. A renderer chosen through SDL_RENDER_DRIVER is left alone.
    const char* chosenRenderer = SDL_getenv("SDL_RENDER_DRIVER");
    const bool rendererChosen = chosenRenderer != nullptr && chosenRenderer[0] != '\0';
    if (options.software) {
        // Leaves _sdlRenderer null, as do the other refusals here; the null is what leads to the
        // software renderer below.
        Log::Info("window: drawing in software, as asked");
    } else if (!rendererChosen && !HasGraphicsDevice()) {
        Log::Info("window: no graphics device, drawing in software");
    } else {
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (_sdlRenderer == nullptr) {
            Log::Info(std::string("window: no hardware renderer (") + SDL_GetError() + "), drawing in software");
        } else if (const std::string gl = SoftwareGl(_sdlRenderer); !rendererChosen && !gl.empty()) {
            Log::Info("window: OpenGL is " + gl + " (software), drawing with our own rasteriser");
            // An SDL window can have only one renderer, so this one must go before the software
            // one is made.
            SDL_DestroyRenderer(_sdlRenderer);
            _sdlRenderer = nullptr;
        }
    }
    if (_sdlRenderer == nullptr) {
        // The window's own surface, not a GL texture standing in for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        // A second try without vsync, for when the first request is refused.
        if (_sdlRenderer == nullptr) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        _software = true;
    }
    if (_sdlRenderer == nullptr) throw Failure("window: cannot make a renderer");
    SDL_RendererInfo info;
    // Asks what SDL really granted, which may differ from what was requested: an accelerated
    // renderer may come without vsync, and one chosen by environment variable may be software.
    // WaitForNextFrame relies on _vsync.
    if (SDL_GetRendererInfo(_sdlRenderer, &info) == 0) {
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info(std::string("window: renderer ") + info.name + (_vsync ? " with vsync" : ""));
    }

    const std::filesystem::path font = FontLocator::FindFont(options.fontDir);
    if (font.empty())
        Log::Warning("text: no DejaVu font found in " + FontLocator::FontDir(options.fontDir).string() +
                     " (install fonts-dejavu-core or set RF_FONT_DIR), text is not drawn");
    // An empty path is passed on as well; the text cache then draws nothing and estimates sizes.
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, font);
    _renderer->TextCache().SetFallbackFonts(FontLocator::FindCjkFonts(options.fontDir));
    // Prepares the first frame, as Present does for the later ones.
    _renderer->BeginFrame();
    // After RememberPlacement above, so the windowed size and place have been noted before the
    // window covers the display.
    if (options.fullscreen) _fullscreen->Set(true);
    _audio = std::make_unique<SdlAudioBackend>();

    // The game is watched, not typed at: the screen must not dim or sleep.
    SDL_DisableScreenSaver();
    // At least 1, as Seconds divides by it.
    _counterFrequency = std::max<uint64_t>(1, SDL_GetPerformanceFrequency());
}

// The order matters. The renderer object goes before the SDL renderer it draws with, and before
// TTF_Quit, because its text cache holds textures and open fonts. SDL_Quit comes last, once
// nothing uses SDL any more.
SdlWindowBackend::~SdlWindowBackend() {
    _audio.reset();
    _renderer.reset();
    if (_sdlRenderer != nullptr) SDL_DestroyRenderer(_sdlRenderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    if (_ttfStarted) TTF_Quit();
    if (_sdlStarted) SDL_Quit();
}

IRenderer& SdlWindowBackend::Renderer() {
    return *_renderer;
}

IAudioBackend& SdlWindowBackend::Audio() {
    return *_audio;
}

// The counter starts at an arbitrary point, so only differences between two readings mean
// anything.
double SdlWindowBackend::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(_counterFrequency);
}

void SdlWindowBackend::Present() {
    SDL_RenderPresent(_sdlRenderer);
    // SDL does not promise to keep the drawn picture after presenting, so the next frame starts
    // afresh here.
    _renderer->BeginFrame();
}

// `frameStartSeconds` must come from Seconds, since it is compared with that clock.
void SdlWindowBackend::WaitForNextFrame(double frameStartSeconds, double targetFrameSeconds) {
    // With vsync the display paces a full-rate frame, except while
    // minimised, where presenting may return at once; a longer budget (an
    // idle or hidden game) sleeps out the rest.
    constexpr double kDisplayFrame = 1.0 / 50.0;
    // At a 1/60 s target vsync does the pacing and this returns; at 0.1 s, or in the background,
    // the sleep below does it.
    if (_vsync && !_background && targetFrameSeconds <= kDisplayFrame) return;
    if (targetFrameSeconds <= 0.0) return;
    // A frame begun at 10.000 with a budget of 0.100 leaves 0.070 at 10.030, so the wait is at
    // most 70 ms.
    const double left = frameStartSeconds + targetFrameSeconds - Seconds();
    // Less than a millisecond would be cut to a wait of 0, so it is not worth a call.
    if (left <= 0.001) return;
    // Asleep, but woken by the player: a click or a key ends the wait early
    // and stays queued (a null event is not taken off the queue).
    SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000.0));
}

void SdlWindowBackend::ToggleFullscreen() {
    _fullscreen->Toggle();
}

void SdlWindowBackend::DisplayChanged(std::vector<PlatformEvent>& events) {
    // The switch goes first, so that it has reacted before the game handles the event. The event
    // gets no size here.
    _fullscreen->DisplayChanged();
    PlatformEvent e;
    e.type = PlatformEvent::Type::Resized;
    events.push_back(e);
}

// Notes where the window would reopen. It runs at start-up and on moves and resizes; whenever it
// returns early, the last good placement stays.
void SdlWindowBackend::RememberPlacement() {
    // Covering the display is not a size the player chose.
    if (_fullscreen == nullptr || _fullscreen->IsCovering()) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    // These states have sizes set by the system; storing one would lose the normal window's size.
    if ((flags &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &w, &h);
    if (w < WindowPlacement::kMinWidth || h < WindowPlacement::kMinHeight) return;
    // An X window manager puts the frame where the window is asked to stand,
    // while the position read is the inside's: kept as the frame's, the next
    // start opens where this one was, not a title bar lower each time.
    int top = 0, left = 0;
    if (_framePlacedAtPosition && SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0) {
        // With the inside at 105, 130 and borders of 5 on the left and 30 on top, 100, 100 is
        // kept.
        x -= left;
        y -= top;
    }
    _placement.width = w;
    _placement.height = h;
    _placement.x = x;
    _placement.y = y;
}

// Mouse events use window units, which on a high-DPI display are larger than pixels. In an 800 by
// 600 window with a 1600 by 1200 output, 100, 50 becomes 200, 100. A window side of zero leaves
// its coordinate unscaled.
void SdlWindowBackend::ToPixels(float& x, float& y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GetRendererOutputSize(_sdlRenderer, &pw, &ph);
    if (ww > 0) x *= static_cast<float>(pw) / static_cast<float>(ww);
    if (wh > 0) y *= static_cast<float>(ph) / static_cast<float>(wh);
}

// SDL's finger ids can be any large number, so each touch gets a small one that it keeps until it
// lifts. With fingers on 1 and 2, lifting the first frees 1 for the next touch while the other
// stays 2.
int32_t SdlWindowBackend::FingerSlot(int64_t fingerId) {
    auto it = _fingers.find(fingerId);
    if (it != _fingers.end()) return it->second;
    // The lowest free number from 1 up; the mouse is 0.
    int32_t slot = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
    _fingers.emplace(fingerId, slot);
    return slot;
}

void SdlWindowBackend::SetBackground(bool background, std::vector<PlatformEvent>& events) {
    // One action can bring several events, such as losing focus and being minimised; only the
    // first changes anything, so the game hears of it once.
    if (background == _background) return;
    _background = background;
    _audio->SetPaused(background);
    PlatformEvent e;
    e.type = background ? PlatformEvent::Type::Background : PlatformEvent::Type::Foreground;
    events.push_back(e);
}

// Sets the same flag as SetBackground but queues no event, as there is no event list to add to.
void SdlWindowBackend::SetPageHidden(bool hidden) {
    _background = hidden;
    _audio->SetPaused(hidden);
}

void SdlWindowBackend::PollEvents(std::vector<PlatformEvent>& events) {
    // Empties the caller's list first, so it holds just this call's events, in the order SDL
    // delivered them.
    events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Translate(event, events);
}

// Adds at most one event to the list for each SDL event. Those the game has no use for add
// nothing.
void SdlWindowBackend::Translate(const SDL_Event& event, std::vector<PlatformEvent>& events) {
    PlatformEvent e;
    switch (event.type) {
        case SDL_QUIT:
            e.type = PlatformEvent::Type::Quit;
            events.push_back(e);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            SetBackground(true, events);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackground(false, events);
            return;
        case SDL_DISPLAYEVENT:
            DisplayChanged(events);
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures may have lost their contents with the device. Once dropped, they are
            // drawn again when next asked for.
            _renderer->TextCache().Clear();
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
#ifndef __EMSCRIPTEN__
                // In the browser the page's visibility is the app's life
                // (SetPageHidden); focus moves with every click outside.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Losing focus counts as background even while the window is still visible, so
                    // the audio pauses then too.
                    SetBackground(true, events);
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetBackground(false, events);
                    return;
#endif
                case SDL_WINDOWEVENT_MOVED:
                    // Changes only the remembered place; the game gets no event for a move.
                    RememberPlacement();
                    return;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    DisplayChanged(events);
                    return;
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL sends both kinds for one resize by the user, so the game may get Resized
                    // twice.
                    RememberPlacement();
                    e.type = PlatformEvent::Type::Resized;
                    events.push_back(e);
                    return;
                default:
                    return;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are dropped, as the finger events below already
            // report them. Buttons other than the left one are ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            e.type =
                event.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::PointerDown : PlatformEvent::Type::PointerUp;
            e.x = static_cast<float>(event.button.x);
            e.y = static_cast<float>(event.button.y);
            ToPixels(e.x, e.y);
            events.push_back(e);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            // Sent whether or not a button is held, so the game must track presses itself.
            e.type = PlatformEvent::Type::PointerMove;
            e.x = static_cast<float>(event.motion.x);
            e.y = static_cast<float>(event.motion.y);
            ToPixels(e.x, e.y);
            events.push_back(e);
            return;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            e.type = PlatformEvent::Type::Wheel;
            // A flipped wheel reports reversed values, and turning them back gives one meaning to
            // the sign: a flipped 1.5 becomes -1.5.
            e.wheelY = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            events.push_back(e);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int pw = 0, ph = 0;
            // Finger positions are fractions of the window, not window units, so they are scaled
            // by the output size and skip ToPixels: 0.5 across 1600 pixels is 800.
            SDL_GetRendererOutputSize(_sdlRenderer, &pw, &ph);
            e.type = event.type == SDL_FINGERDOWN ? PlatformEvent::Type::PointerDown
                     : event.type == SDL_FINGERUP ? PlatformEvent::Type::PointerUp
                                                  : PlatformEvent::Type::PointerMove;
            // Looked up before the erase below, so a lifting finger reports the number it had when
            // it went down.
            e.finger = FingerSlot(static_cast<int64_t>(event.tfinger.fingerId));
            e.x = event.tfinger.x * static_cast<float>(pw);
            e.y = event.tfinger.y * static_cast<float>(ph);
            // Frees the number for the next touch.
            if (event.type == SDL_FINGERUP) _fingers.erase(static_cast<int64_t>(event.tfinger.fingerId));
            events.push_back(e);
            return;
        }
        case SDL_KEYDOWN: {
            e.type = PlatformEvent::Type::KeyDown;
            // Scrolling keys repeat while held; the others act once.
            bool repeats = false;
            // Matches the key's meaning in the player's layout, not its place on the keyboard.
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                    e.key = PlatformKey::Escape;
                    break;
                case SDLK_F11:
                    e.key = PlatformKey::F11;
                    break;
                case SDLK_b:
                    e.key = PlatformKey::B;
                    break;
                case SDLK_m:
                    e.key = PlatformKey::M;
                    break;
                case SDLK_UP:
                    e.key = PlatformKey::Up;
                    repeats = true;
                    break;
                case SDLK_DOWN:
                    e.key = PlatformKey::Down;
                    repeats = true;
                    break;
                case SDLK_PAGEUP:
                    e.key = PlatformKey::PageUp;
                    repeats = true;
                    break;
                case SDLK_PAGEDOWN:
                    e.key = PlatformKey::PageDown;
                    repeats = true;
                    break;
                case SDLK_HOME:
                    e.key = PlatformKey::Home;
                    break;
                case SDLK_END:
                    e.key = PlatformKey::End;
                    break;
                default:
                    return;
            }
            // Holding F11 therefore toggles nothing more after the first press, while holding Down
            // keeps sending events.
            if (event.key.repeat != 0 && !repeats) return;
            events.push_back(e);
            return;
        }
        default:
            return;
    }
}

}  // namespace rf
