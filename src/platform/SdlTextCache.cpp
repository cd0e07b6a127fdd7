/*
 * Turns lines of text into textures through SDL_ttf and keeps them, keyed by the text and its
 * pixel size. Get serves a known line from the map; for a new one it opens the font through Font,
 * renders in white, copies the alpha with KeepCoverage and makes room with EvictOldest. Measure
 * reads the same entries and fonts but adds no entry and leaves the eviction order alone. That
 * order comes from the frame number, which NextFrame advances and Get stamps on what it finds or
 * makes.
 */
#include "platform/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace rf {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, std::size_t capacity)
    : _renderer(renderer), _fontFile(std::move(fontFile)), _capacity(std::max<std::size_t>(capacity, 1)) {
    // Get evicts before it inserts, so the map stays within _capacity and does not rehash after
    // this.
    _entries.reserve(_capacity + 1);
    _scratch.reserve(256);
}

// The textures belong to the SDL_Renderer and the fonts to SDL_ttf, so the cache must go before
// SDL_DestroyRenderer and TTF_Quit.
SdlTextCache::~SdlTextCache() {
    Clear();
    for (auto& [size, font] : _fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

// Rounds to a whole size from 4 to 400: 15.6 gives 16, 1000 gives 400, and NaN or infinity gives
// 4.
int SdlTextCache::ClampPixelSize(float pixelSize) {
    if (!std::isfinite(pixelSize)) return 4;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
}

// Fonts stay open, but every Entry pointer handed out by Get is dead after this.
void SdlTextCache::Clear() {
    for (auto& [key, entry] : _entries) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
}

TTF_Font* SdlTextCache::Font(int pixelSize) {
    if (_fontFile.empty()) return nullptr;
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), pixelSize);
    if (font == nullptr && !_fontFailureLogged) {
        _fontFailureLogged = true;
        Log::Error(std::string("text: cannot open font ") + _fontFile.string() + ": " + TTF_GetError());
    }
    // A failed size is remembered too, so it is not retried every frame.
    _fonts.emplace(pixelSize, font);
    return font;
}

// Scans the whole map, which happens only when a new line meets a full cache. With stamps 7, 3 and
// 9 the entry stamped 3 goes.
void SdlTextCache::EvictOldest() {
    auto oldest = _entries.end();
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (oldest == _entries.end() || it->second.lastUsedFrame < oldest->second.lastUsedFrame) oldest = it;
    }
    if (oldest == _entries.end()) return;
    if (oldest->second.texture != nullptr) SDL_DestroyTexture(oldest->second.texture);
    _entries.erase(oldest);
}

namespace {

// The alpha of every pixel of a rendered line; left empty for a surface
// without alpha or one that cannot be read.
void KeepCoverage(SDL_Surface* surface, SdlTextCache::Entry& entry) {
    const SDL_PixelFormat* format = surface->format;
    if (format == nullptr || format->BytesPerPixel != 4 || format->Amask == 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    entry.coverage.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond the width; the
        // coverage is packed without padding.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        uint8_t* out = entry.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w);
        for (int x = 0; x < surface->w; ++x) out[x] = static_cast<uint8_t>((row[x] & format->Amask) >> format->Ashift);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

// The returned pointer stays valid until its entry is evicted or Clear runs, so a later Get may
// end it.
const SdlTextCache::Entry* SdlTextCache::Get(std::string_view utf8, int pixelSize) {
    if (utf8.empty()) return nullptr;
    auto it = _entries.find(KeyView{utf8, pixelSize});
    if (it != _entries.end()) {
        it->second.lastUsedFrame = _frame;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return nullptr;

    _scratch.assign(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, _scratch.c_str(), SDL_Color{255, 255, 255, 255});
    ++_rasterised;
    Entry entry;
    entry.lastUsedFrame = _frame;
    if (surface != nullptr) {
        entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        KeepCoverage(surface, entry);
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    // Evicting before the insert keeps the new entry from being its own victim.
    if (_entries.size() >= _capacity) EvictOldest();
    // A line that cannot be drawn is kept as an empty entry so that it is
    // not rasterised again every frame.
    auto [inserted, ok] = _entries.emplace(Key{std::string(utf8), pixelSize}, entry);
    return ok && inserted->second.texture != nullptr ? &inserted->second : nullptr;
}

Vec2 SdlTextCache::Measure(std::string_view utf8, int pixelSize) {
    if (utf8.empty()) return {0.0f, 0.0f};
    if (auto it = _entries.find(KeyView{utf8, pixelSize}); it != _entries.end() && it->second.texture != nullptr)
        return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
    TTF_Font* font = Font(pixelSize);
    // Three bytes at size 20 give 36 x 24. Bytes are counted, not characters, so an accented
    // letter counts more than once.
    if (font == nullptr) {
        // Without a font the layout still needs a size.
        return {0.6f * static_cast<float>(pixelSize) * static_cast<float>(utf8.size()),
                1.2f * static_cast<float>(pixelSize)};
    }
    _scratch.assign(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) != 0) return {0.0f, 0.0f};
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace rf
