#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/objects/color.h"

namespace platform {

// A small picture a script builds pixel by pixel for the overlay pass (a 1 x 1 fade colour). Pixels are
// edited in memory and reach the screen only when uploaded, as on a graphics device: a draw shows what was
// last uploaded, not what was last set.
class OverlayTexture {
public:
    // Sizes below one pixel are taken as one, so every texture has a pixel to draw.
    OverlayTexture(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // A pixel outside the texture is ignored when set and reads as clear.
    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixel(int32_t x, int32_t y) const;

    // Sends the edited pixels to the device.
    void Upload();
    Color UploadedPixel(int32_t x, int32_t y) const;
    uint32_t UploadCount() const { return uploadCount_; }

private:
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    size_t IndexOf(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width_ + x; }

    int32_t width_;
    int32_t height_;
    std::vector<Color> pixels_;
    std::vector<Color> uploaded_;
    uint32_t uploadCount_ = 0;
};

}  // namespace platform
