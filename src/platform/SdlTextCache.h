#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/IRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace rf {

// Lines of text rasterised once with SDL2_ttf into white textures (and their
// coverage) and kept while they are used; the renderer tints them, so a
// colour change costs no new rasterising. The least recently drawn texture goes when the cache is
// full. Fonts are opened once per pixel size.
//
// The main font (DejaVu) draws what it has; each character it lacks comes
// from the first fallback face that has it (Noto Sans CJK, the face of the
// text's language first). A line of several fonts keeps the main font's
// height and baseline, so its size does not change with the language.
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
    // Faces for what the main font lacks, tried in this order (after the
    // one SetLanguage puts first).
    void SetFallbackFonts(std::vector<std::filesystem::path> files);
    // The language the texts are in ("ja", "zh_CN.UTF-8", ...): its CJK
    // face is tried first, for its forms of the characters the three
    // share. Drops the textures when the order changes.
    void SetLanguage(std::string_view language);
    // The first character of `utf8` that no font has, or 0 when all are
    // there (or there is no font at all: nothing is drawn then). The first
    // time a character is found missing, it is logged.
    char32_t MissingGlyph(std::string_view utf8, int pixelSize);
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

    // A piece of a line drawn in one face.
    struct Run {
        std::size_t begin = 0, end = 0;
        int face = 0;
        int width = 0;
    };

    // Face 0 is the main font, the rest the fallbacks in _order.
    TTF_Font* Font(int face, int pixelSize);
    // The face that draws `c`: the first that has it, else the main one.
    int FaceFor(char32_t c, int pixelSize);
    // Splits `utf8` into _runs by face, with their widths; false when the
    // main font alone draws it all (or cannot be opened).
    bool SplitRuns(std::string_view utf8, int pixelSize);
    // The runs drawn side by side on the main font's baseline.
    SDL_Surface* RenderRuns(std::string_view utf8, int pixelSize);
    void LogMissing(char32_t c, std::string_view utf8);
    void EvictOldest();

    SDL_Renderer* _renderer;
    std::filesystem::path _fontFile;
    std::vector<std::filesystem::path> _fallbacks;
    // The fallbacks' indices into _fallbacks, in the order they are tried.
    std::vector<int> _order;
    std::string _language;
    std::size_t _capacity;
    std::map<std::pair<int, int>, TTF_Font*> _fonts;
    std::vector<Run> _runs;
    std::vector<char32_t> _loggedMissing;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> _entries;
    uint64_t _frame = 1;
    uint64_t _rasterised = 0;
    bool _fontFailureLogged = false;
    // SDL_ttf wants a terminated string; reused so lookups of known text
    // allocate nothing.
    std::string _scratch;
};

}  // namespace rf
