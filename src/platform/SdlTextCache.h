#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace rf {

// Lines of text rasterised once with SDL2_ttf into white textures (and their
// coverage) and kept while they are used; the renderer tints them, so a
// colour change costs no new rasterising. The least recently drawn texture goes when the cache is
// full. Fonts are opened once per pixel size.
class SdlTextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsedFrame = 0;
        // The glyphs' alpha, width x height, row by row: the renderer's own
        // rasteriser paints through it, cheaper than SDL's tinted copy.
        std::vector<uint8_t> coverage;
    };

    static constexpr std::size_t kDefaultCapacity = 384;

    // An empty `fontFile` (none found) gives a cache that draws nothing and
    // measures text by a rough estimate.
    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, std::size_t capacity = kDefaultCapacity);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    bool HasFont() const { return !_fontFile.empty(); }
    // The texture of `utf8` at `pixelSize`; null for empty text or without
    // a font.
    const Entry* Get(std::string_view utf8, int pixelSize);
    // Size of the text without rasterising it.
    Vec2 Measure(std::string_view utf8, int pixelSize);
    // Marks the start of a frame for the least-recently-used order.
    void NextFrame() { ++_frame; }
    // Drops every texture (the renderer lost them, or the cache is reset).
    void Clear();

    // How many lines were rasterised so far (tests watch it stay flat).
    uint64_t RasterisedCount() const { return _rasterised; }
    std::size_t Size() const { return _entries.size(); }

    static int ClampPixelSize(float pixelSize);

private:
    struct Key {
        std::string text;
        int size = 0;
    };
    struct KeyView {
        std::string_view text;
        int size = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.size}); }
        std::size_t operator()(const KeyView& k) const {
            return std::hash<std::string_view>{}(k.text) ^ (static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull);
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.size}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a), y = View(b);
            return x.size == y.size && x.text == y.text;
        }
    };

    TTF_Font* Font(int pixelSize);
    void EvictOldest();

    SDL_Renderer* _renderer;
    std::filesystem::path _fontFile;
    std::size_t _capacity;
    std::map<int, TTF_Font*> _fonts;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> _entries;
    uint64_t _frame = 1;
    uint64_t _rasterised = 0;
    bool _fontFailureLogged = false;
    // SDL_ttf wants a terminated string; reused so lookups of known text
    // allocate nothing.
    std::string _scratch;
};

}  // namespace rf
