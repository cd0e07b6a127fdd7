/*
 * Runs the game without a window by drawing into one ARGB surface in memory. SDL's software
 * renderer and SdlRenderer both target that surface, and WritePng and PixelAt read it back. The
 * frame counter, advanced only by Present, drives both the clock and the scripted taps.
 */
#include "platform/HeadlessBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <stdexcept>

#include "engine/Log.h"
#include "platform/FontLocator.h"
#include "platform/PngWriter.h"
#include "platform/SdlRenderer.h"

namespace rf {

HeadlessBackend::HeadlessBackend(HeadlessBackendOptions options) : _options(std::move(options)) {
    if (_options.width <= 0 || _options.height <= 0)
        throw std::runtime_error("headless: the image size must be positive");
    if (TTF_Init() != 0) throw std::runtime_error(std::string("headless: SDL_ttf: ") + TTF_GetError());
    _ttfStarted = true;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _options.width, _options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface == nullptr) {
        // The destructor does not run when a constructor throws, so each failure undoes the
        // earlier steps by hand.
        TTF_Quit();
        throw std::runtime_error(std::string("headless: cannot make the image: ") + SDL_GetError());
    }
    _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
    if (_sdlRenderer == nullptr) {
        SDL_FreeSurface(_surface);
        TTF_Quit();
        throw std::runtime_error(std::string("headless: cannot make the renderer: ") + SDL_GetError());
    }
    const std::filesystem::path font = FontLocator::FindFont(_options.fontDir);
    if (font.empty())
        Log::Warning("text: no DejaVu font found in " + FontLocator::FontDir(_options.fontDir).string() +
                     ", text is not drawn");
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, font, _surface);
    _renderer->TextCache().SetFallbackFonts(FontLocator::FindCjkFonts(_options.fontDir));
    _renderer->BeginFrame();
}

HeadlessBackend::~HeadlessBackend() {
    // Torn down from user to used: SdlRenderer works through the SDL renderer, which draws into
    // the surface.
    _renderer.reset();
    if (_sdlRenderer != nullptr) SDL_DestroyRenderer(_sdlRenderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
    if (_ttfStarted) TTF_Quit();
}

IRenderer& HeadlessBackend::Renderer() {
    return *_renderer;
}

void HeadlessBackend::PollEvents(std::vector<PlatformEvent>& events) {
    events.clear();
    for (const ScriptedTap& tap : _options.taps) {
        PlatformEvent e;
        e.finger = 0;
        e.x = tap.x;
        e.y = tap.y;
        // A tap with frame 5 goes down when polled at _frame 5 and up at 6. Polling twice without
        // a Present between repeats the event.
        if (tap.frame == _frame) {
            e.type = PlatformEvent::Type::PointerDown;
            events.push_back(e);
        } else if (tap.frame + 1 == _frame) {
            e.type = PlatformEvent::Type::PointerUp;
            events.push_back(e);
        }
    }
}

void HeadlessBackend::Present() {
    SDL_RenderPresent(_sdlRenderer);
    ++_frame;
    // Opens the next frame; the constructor opened the first.
    _renderer->BeginFrame();
}

std::string HeadlessBackend::WritePng(const std::filesystem::path& file) const {
    return PngWriter::Write(_surface, file);
}

}  // namespace rf

namespace rf {

Color HeadlessBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {0, 0, 0, 0};
    SDL_LockSurface(_surface);
    // Rows are stepped by pitch, in bytes, since it may exceed width times 4.
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    Uint32 pixel = 0;
    // Four bytes per pixel holds because the constructor asked for a 32-bit format.
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    SDL_UnlockSurface(_surface);
    Color c;
    SDL_GetRGBA(pixel, _surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace rf
