// Pictures in the browser build: the page's loader has the browser decode every picture of the game as it
// downloads (emscripten's preload plugins), so here the decoded pixels are only read back. It decodes
// nothing itself and makes no textures.
#include <emscripten/emscripten.h>

#include "platform/render/picture_file.h"

namespace platform {

namespace {

// clang-format off: the JavaScript below is not C++, and formatting it as such breaks its operators

EM_JS(int, pimo_picture_size, (const char* file, int* width, int* height), {
    var images = Module.preloadedImages || {};
    var canvas = images[UTF8ToString(file)] || images[PATH_FS.resolve(UTF8ToString(file))];
    if (!canvas) {
        return 0;
    }
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
    return 1;
});

EM_JS(void, pimo_picture_pixels, (const char* file, unsigned char* rgba), {
    var images = Module.preloadedImages;
    var canvas = images[UTF8ToString(file)] || images[PATH_FS.resolve(UTF8ToString(file))];
    var pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    HEAPU8.set(pixels, rgba);
});

// clang-format on

}  // namespace

bool ReadPicture(const std::string& file, DecodedPicture& picture, std::string& error) {
    int width = 0;
    int height = 0;
    if (pimo_picture_size(file.c_str(), &width, &height) == 0) {
        error = "the browser did not decode it as a picture";
        return false;
    }
    // The browser has decoded it already, but its pixels are copied here only within the game's limits.
    error = PictureSizeRefusal({width, height});
    if (!error.empty()) {
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    pimo_picture_pixels(file.c_str(), picture.rgba.data());
    return true;
}

}  // namespace platform
