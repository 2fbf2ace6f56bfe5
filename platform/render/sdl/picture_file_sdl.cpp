/*
 * Decodes an image file through SDL_image into tightly packed RGBA rows. If loading or conversion
 * fails, `picture` stays as it was and `error` carries the library's reason.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/render/picture_file.h"

namespace platform {

bool ReadPicture(const std::string& file, DecodedPicture& picture, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    // Freed before the check, so neither way out leaks it.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return false;
    }
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<size_t>(rgba->w * rgba->h * 4));
    // The pitch may include padding that the packed result must not have.
    for (int32_t row = 0; row < rgba->h; ++row) {
        const auto* source =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row * rgba->pitch);
        std::copy(source, source + rgba->w * 4,
                  picture.rgba.begin() + static_cast<ptrdiff_t>(row * rgba->w * 4));
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace platform
