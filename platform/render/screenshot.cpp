/*
 * Copies a drawn frame from the GPU into tightly packed RGB rows and writes such a frame out as a
 * PNG. Both read functions end in the one taking a device, which turns the rows top-down, the
 * order that At and SavePng count on. A size of zero or less gives an empty frame, which SavePng
 * refuses.
 */
#include "platform/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/render/gl/gl_device.h"

namespace platform {

void FramePixels::At(int32_t x, int32_t y, uint8_t out[3]) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    // Rows have no padding: in a frame 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const uint8_t* pixel = &rgb[static_cast<size_t>((y * width + x) * 3)];
    std::copy(pixel, pixel + 3, out);
}

FramePixels ReadFramePixels(int32_t width, int32_t height) {
    GlDevice device;
    return ReadFramePixels(device, width, height);
}

FramePixels ReadFramePixels(GpuDevice& device, int32_t width, int32_t height) {
    FramePixels pixels;
    if (width <= 0 || height <= 0) {
        return pixels;
    }
    pixels.width = width;
    pixels.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width * height * 3));
    device.ReadPixels({0, 0, width, height}, bottomUp.data());
    pixels.rgb.resize(bottomUp.size());
    const auto row = static_cast<size_t>(width * 3);
    // With height 3, output row 0 is copied from device row 2, and row 2 from row 0.
    for (int32_t y = 0; y < height; ++y) {  // the device's rows come bottom-up
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    pixels.rgb.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
    }
    return pixels;
}

bool SavePng(const FramePixels& pixels, const std::filesystem::path& file, std::string& error) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        error = "there is no frame to save";
        return false;
    }
    // The surface borrows the pixels without copying, so they must outlive it; freeing it leaves
    // them in place.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgb.data()), pixels.width,
                                           pixels.height, 24, pixels.width * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const std::string name = file.generic_string();
    const bool saved = IMG_SavePNG(surface, name.c_str()) == 0;
    if (!saved) {
        error = "could not write " + name + " (" + IMG_GetError() + ")";
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace platform
