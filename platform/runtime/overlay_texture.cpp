/*
 * Keeps two pixel buffers of equal size: edits go to one, and Upload copies it whole over the
 * other.
 */
#include "platform/runtime/overlay_texture.h"

#include <algorithm>

namespace platform {

// The buffers are sized from the clamped members, so (0, 3) gives 1 x 3: three white pixels to
// edit, and three clear ones until the first Upload.
OverlayTexture::OverlayTexture(int32_t width, int32_t height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, Color::White()),
      uploaded_(pixels_.size(), Color::Clear()) {}

void OverlayTexture::SetPixel(int32_t x, int32_t y, Color color) {
    if (Contains(x, y)) {
        pixels_[IndexOf(x, y)] = color;
    }
}

Color OverlayTexture::GetPixel(int32_t x, int32_t y) const {
    return Contains(x, y) ? pixels_[IndexOf(x, y)] : Color::Clear();
}

void OverlayTexture::Upload() {
    uploaded_ = pixels_;
    ++uploadCount_;
}

Color OverlayTexture::UploadedPixel(int32_t x, int32_t y) const {
    return Contains(x, y) ? uploaded_[IndexOf(x, y)] : Color::Clear();
}

}  // namespace platform
