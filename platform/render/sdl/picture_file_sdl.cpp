// Desktop pictures: reads and decodes picture files with SDL2_image, within the size limits. It makes
// no textures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/render/picture_file.h"

namespace platform {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

bool DecodePicture(const uint8_t* bytes, size_t size, DecodedPicture& picture, std::string& error) {
    if (size > kMaxPictureFileBytes) {
        error = "the file is bigger than " + std::to_string(kMaxPictureFileBytes >> 20) + " MiB";
        return false;
    }
    // The size is known and judged before the decoder allocates anything for it.
    PictureSize claimed;
    if (!ReadPngSize(bytes, size, claimed, error)) {
        return false;
    }
    error = PictureSizeRefusal(claimed);
    if (!error.empty()) {
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Typed: the PNG reader only, whatever else the bytes might pass for.
    const Surface loaded(IMG_LoadTyped_RW(source, 0, "PNG"));
    SDL_RWclose(source);
    if (loaded == nullptr) {
        std::string reason = IMG_GetError();
        if (!reason.empty() && reason.back() == '.') {
            reason.pop_back();
        }
        error = "its PNG data does not decode (" + reason + ")";
        return false;
    }
    if (loaded->w != claimed.width || loaded->h != claimed.height) {
        error = "it decodes to another size than its header gives";
        return false;
    }
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (rgba == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const auto width = static_cast<size_t>(rgba->w);
    const auto height = static_cast<size_t>(rgba->h);
    const size_t rowBytes = width * 4;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(rowBytes * height);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (size_t row = 0; row < height; ++row) {
        std::memcpy(picture.rgba.data() + row * rowBytes, pixels + row * static_cast<size_t>(rgba->pitch),
                    rowBytes);
    }
    return true;
}

}  // namespace platform
