/*
 * Converts a surface to RGBA bytes and hands them to stb_image_write, reporting failure as text;
 * the source surface is left unchanged.
 */
#include "platform/PngWriter.h"

#include <SDL.h>
#include <stb_image_write.h>

namespace rf {

std::string PngWriter::Write(SDL_Surface* surface, const std::filesystem::path& file) {
    if (surface == nullptr) return "no image to write";
    // RGBA32 means R, G, B, A in memory on either byte order, as the PNG writer expects for 4
    // components.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return std::string("cannot convert the image: ") + SDL_GetError();
    std::string error;
    if (SDL_LockSurface(rgba) == 0) {
        if (stbi_write_png(file.c_str(), rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch) == 0)
            error = "cannot write " + file.string();
        SDL_UnlockSurface(rgba);
    } else {
        error = std::string("cannot read the image: ") + SDL_GetError();
    }
    SDL_FreeSurface(rgba);
    return error;
}

}  // namespace rf
