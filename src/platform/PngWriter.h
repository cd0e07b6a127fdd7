#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace rf {

// Writes what a surface shows as an RGBA PNG (stb_image_write).
class PngWriter {
public:
    // Returns an empty string on success, else what went wrong.
    static std::string Write(SDL_Surface* surface, const std::filesystem::path& file);
};

}  // namespace rf
