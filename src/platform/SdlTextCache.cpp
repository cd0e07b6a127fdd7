/*
 * Turns lines of UTF-8 text into SDL textures and keeps them in a map keyed by text and pixel
 * size. Get looks a line up and, on a miss, has SplitRuns decide whether the main font can draw it
 * alone; if not, RenderRuns pastes pieces from several faces together. Measure goes through the
 * same split, so a line is measured the way it is drawn. Both share the buffers _runs and
 * _scratch, which the next call overwrites. The destructor closes fonts and destroys textures, so
 * it must run before SDL_ttf and the SDL renderer are shut down.
 */
#include "platform/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/text/Utf8.h"

namespace rf {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, std::size_t capacity)
    : _renderer(renderer), _fontFile(std::move(fontFile)), _capacity(std::max<std::size_t>(capacity, 1)) {
    // One slot to spare, so filling the cache up to its capacity never rehashes the map.
    _entries.reserve(_capacity + 1);
    _scratch.reserve(256);
}

SdlTextCache::~SdlTextCache() {
    Clear();
    for (auto& [key, font] : _fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

// A fallback's face number is its index in _fallbacks plus one, so a new list makes the open
// fallback fonts stale: they are closed here, while face 0 stays open. The textures go too, since
// the old faces may have drawn them.
void SdlTextCache::SetFallbackFonts(std::vector<std::filesystem::path> files) {
    Clear();
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        if (it->first.first == 0) {
            ++it;
            continue;
        }
        if (it->second != nullptr) TTF_CloseFont(it->second);
        it = _fonts.erase(it);
    }
    _fallbacks = std::move(files);
    _order.clear();
    for (std::size_t i = 0; i < _fallbacks.size(); ++i) _order.push_back(static_cast<int>(i));
    // A copy, because SetLanguage assigns to _language and its argument must not be a view of the
    // string being overwritten.
    const std::string language = _language;
    SetLanguage(language);
}

namespace {

// The file-name mark of the face a language is written in.
std::string_view RegionOf(std::string_view language) {
    // The code must be the whole tag or be followed by a separator: "ja" and "ja_JP.UTF-8" match,
    // "jam" does not. Whatever follows is ignored, so "zh_TW" gives "-SC-" just as "zh_CN" does.
    const auto starts = [&](std::string_view code) {
        return language.substr(0, code.size()) == code &&
               (language.size() == code.size() || language[code.size()] == '_' || language[code.size()] == '-' ||
                language[code.size()] == '.');
    };
    if (starts("ja")) return "-JP-";
    if (starts("ko")) return "-KR-";
    if (starts("zh")) return "-SC-";
    return {};
}

}  // namespace

void SdlTextCache::SetLanguage(std::string_view language) {
    _language.assign(language);
    const std::string_view region = RegionOf(language);
    // Rebuilt from the given order, not the current one, so an earlier language leaves no trace.
    // With SC, JP and KR files in that order, "ja" gives 1, 0, 2.
    std::vector<int> order(_order.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Stable: the language's face first, the rest as given.
    std::stable_partition(order.begin(), order.end(), [&](int i) {
        return !region.empty() &&
               _fallbacks[static_cast<std::size_t>(i)].filename().string().find(region) != std::string::npos;
    });
    // The same order picks the same faces, so the textures can stay. Open fonts stay valid either
    // way: _fonts is keyed by position in _fallbacks, not in _order.
    if (order == _order) return;
    _order = std::move(order);
    Clear();
}

int SdlTextCache::ClampPixelSize(float pixelSize) {
    // NaN and infinity have no rounded value, so they get the smallest size. Otherwise 12.5 gives
    // 13, 2 gives 4 and 1000 gives 400.
    if (!std::isfinite(pixelSize)) return 4;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
}

void SdlTextCache::Clear() {
    for (auto& [key, entry] : _entries) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
}

// Opens a face at a size on first use and answers from _fonts afterwards. `face` is not
// range-checked: it must be 0 or an index into _fallbacks plus one. The cache keeps ownership of
// the font, so callers must not close it.
TTF_Font* SdlTextCache::Font(int face, int pixelSize) {
    if (_fontFile.empty()) return nullptr;
    auto it = _fonts.find({face, pixelSize});
    if (it != _fonts.end()) return it->second;
    const std::filesystem::path& file = face == 0 ? _fontFile : _fallbacks[static_cast<std::size_t>(face - 1)];
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    // One flag serves all faces and sizes, so only the first failure reaches the log.
    if (font == nullptr && !_fontFailureLogged) {
        _fontFailureLogged = true;
        Log::Error(std::string("text: cannot open font ") + file.string() + ": " + TTF_GetError());
    }
    // A failed size is remembered too, so it is not retried every frame.
    _fonts.emplace(std::make_pair(face, pixelSize), font);
    return font;
}

int SdlTextCache::FaceFor(char32_t c, int pixelSize) {
    const auto has = [&](int face) {
        TTF_Font* font = Font(face, pixelSize);
        return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
    };
    // Spaces and controls draw nothing of their own: the main font's.
    if (c <= 0x20 || has(0)) return 0;
    // _order holds indices into _fallbacks, and face numbers are one higher because 0 is the main
    // font.
    for (int i : _order)
        if (has(i + 1)) return i + 1;
    // Not a valid face for Font: SplitRuns turns it into 0, and MissingGlyph takes it as its
    // answer.
    return -1;
}

void SdlTextCache::LogMissing(char32_t c, std::string_view utf8) {
    if (std::find(_loggedMissing.begin(), _loggedMissing.end(), c) != _loggedMissing.end()) return;
    // Bounded: a stream of strange text must not grow it for ever.
    if (_loggedMissing.size() >= 256) return;
    _loggedMissing.push_back(c);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Log::Warning(std::string("text: no font has ") + code + " (in \"" + std::string(utf8) + "\"), drawn as a box");
}

char32_t SdlTextCache::MissingGlyph(std::string_view utf8, int pixelSize) {
    if (Font(0, pixelSize) == nullptr) return 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, pos);
        if (FaceFor(c, pixelSize) < 0) return c;
    }
    return 0;
}

// Groups neighbouring characters of the same face. If the main font lacks the Chinese character in
// "ab X c" and fallback 1 has it (3 bytes), the runs are bytes 0-3 in face 0, 3-7 in face 1 and
// 7-8 in face 0. After a false result _runs may be empty or hold one unmeasured run, so it must
// not be used.
bool SdlTextCache::SplitRuns(std::string_view utf8, int pixelSize) {
    _runs.clear();
    TTF_Font* main = Font(0, pixelSize);
    if (main == nullptr) return false;
    // Plain ASCII, most of the game's text, is all the main font's.
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return false;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t c = NextCodePoint(utf8, pos);
        int face = FaceFor(c, pixelSize);
        if (face < 0) {
            LogMissing(c, utf8);
            face = 0;
        }
        // A space stays with the run it stands in.
        if (!_runs.empty() && (_runs.back().face == face || c == ' ')) {
            _runs.back().end = pos;
            continue;
        }
        _runs.push_back({at, pos, face, 0});
    }
    // One run of face 0 needs no pasting: the caller renders the whole line with the main font.
    if (_runs.size() == 1 && _runs.front().face == 0) return false;
    for (Run& run : _runs) {
        _scratch.assign(utf8.substr(run.begin, run.end - run.begin));
        int h = 0;
        if (TTF_SizeUTF8(Font(run.face, pixelSize), _scratch.c_str(), &run.width, &h) != 0) run.width = 0;
    }
    return true;
}

// Needs the _runs that SplitRuns has just filled for this same text and size. The fonts are known
// to be open, since FaceFor picks a fallback only after Font has returned it. The caller frees the
// returned surface.
SDL_Surface* SdlTextCache::RenderRuns(std::string_view utf8, int pixelSize) {
    TTF_Font* main = Font(0, pixelSize);
    int width = 0;
    for (const Run& run : _runs) width += run.width;
    const int height = TTF_FontHeight(main);
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (line == nullptr) return nullptr;
    // Transparent white, so pixels no glyph touches have the same colour as the glyphs and differ
    // in alpha alone.
    SDL_FillRect(line, nullptr, 0x00FFFFFFu);
    int x = 0;
    for (const Run& run : _runs) {
        TTF_Font* font = Font(run.face, pixelSize);
        _scratch.assign(utf8.substr(run.begin, run.end - run.begin));
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, _scratch.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* piece = drawn != nullptr && drawn->format->format != SDL_PIXELFORMAT_ARGB8888
                                 ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0)
                                 : drawn;
        if (piece != nullptr && SDL_LockSurface(piece) == 0) {
            // On the main font's baseline; a taller face's empty top and
            // bottom fall outside the line.
            const int dy = TTF_FontAscent(main) - TTF_FontAscent(font);
            // With ascents of 12 (main) and 14 (fallback) dy is -2: the piece's first two rows are
            // skipped and its row 2 lands on row 0. The other way round, row 0 lands on row 2.
            for (int y = std::max(0, -dy); y < piece->h && y + dy < height; ++y) {
                const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(piece->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * piece->pitch);
                auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(line->pixels) +
                                                       static_cast<std::ptrdiff_t>(y + dy) * line->pitch);
                for (int i = 0; i < piece->w && x + i < width; ++i) {
                    // Neighbouring glyphs may share a column: the stronger
                    // coverage wins.
                    const uint32_t a = std::max(from[i] >> 24, to[x + i] >> 24);
                    to[x + i] = (a << 24) | 0x00FFFFFFu;
                }
            }
            SDL_UnlockSurface(piece);
        }
        // `piece` is a second surface only when a conversion took place; otherwise both names mean
        // the same one, which must be freed once.
        if (piece != drawn && piece != nullptr) SDL_FreeSurface(piece);
        if (drawn != nullptr) SDL_FreeSurface(drawn);
        // Advances even when the piece could not be drawn, so later runs keep their measured
        // places.
        x += run.width;
    }
    return line;
}

void SdlTextCache::EvictOldest() {
    auto oldest = _entries.end();
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        // A linear scan, run only when a new line meets a full cache. Among lines last used in the
        // same frame, the first one met goes.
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
    // Packed without padding, unlike the surface, whose rows are `pitch` bytes apart.
    entry.coverage.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        uint8_t* out = entry.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w);
        for (int x = 0; x < surface->w; ++x) out[x] = static_cast<uint8_t>((row[x] & format->Amask) >> format->Ashift);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

// The pointer stays good until its entry is evicted or the cache is cleared, as an unordered_map
// does not move its elements when it grows. A later Get for another line can evict it.
const SdlTextCache::Entry* SdlTextCache::Get(std::string_view utf8, int pixelSize) {
    if (utf8.empty()) return nullptr;
    auto it = _entries.find(KeyView{utf8, pixelSize});
    if (it != _entries.end()) {
        it->second.lastUsedFrame = _frame;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    TTF_Font* font = Font(0, pixelSize);
    if (font == nullptr) return nullptr;

    SDL_Surface* surface = nullptr;
    if (SplitRuns(utf8, pixelSize)) {
        surface = RenderRuns(utf8, pixelSize);
    } else {
        _scratch.assign(utf8);
        surface = TTF_RenderUTF8_Blended(font, _scratch.c_str(), SDL_Color{255, 255, 255, 255});
    }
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
    // Evicting before inserting keeps the map from ever exceeding _capacity.
    if (_entries.size() >= _capacity) EvictOldest();
    // A line that cannot be drawn is kept as an empty entry so that it is
    // not rasterised again every frame.
    auto [inserted, ok] = _entries.emplace(Key{std::string(utf8), pixelSize}, entry);
    return ok && inserted->second.texture != nullptr ? &inserted->second : nullptr;
}

Vec2 SdlTextCache::Measure(std::string_view utf8, int pixelSize) {
    if (utf8.empty()) return {0.0f, 0.0f};
    // Does not touch lastUsedFrame: measuring a line does not keep it in the cache.
    if (auto it = _entries.find(KeyView{utf8, pixelSize}); it != _entries.end() && it->second.texture != nullptr)
        return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
    TTF_Font* font = Font(0, pixelSize);
    if (font == nullptr) {
        // Without a font the layout still needs a size.
        return {0.6f * static_cast<float>(pixelSize) * static_cast<float>(utf8.size()),
                1.2f * static_cast<float>(pixelSize)};
    }
    if (SplitRuns(utf8, pixelSize)) {
        int width = 0;
        for (const Run& run : _runs) width += run.width;
        return {static_cast<float>(width), static_cast<float>(TTF_FontHeight(font))};
    }
    _scratch.assign(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) != 0) return {0.0f, 0.0f};
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace rf
