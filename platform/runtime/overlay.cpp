/*
 * Resets itself lazily, with no call at the start of a frame: writes first compare the stored
 * frame number with the clock's and drop stale state, while const reads answer as if that had been
 * done.
 */
#include "platform/runtime/overlay.h"

#include "platform/input/time.h"
#include "platform/runtime/devices.h"

namespace platform {

bool Overlay::IsCurrentFrame() const {
    return frame_ == time_.FrameCount();
}

void Overlay::CatchUp() {
    if (!IsCurrentFrame()) {
        frame_ = time_.FrameCount();
        tint_ = Color::White();
        draws_.clear();
    }
}

Color Overlay::Tint() const {
    return IsCurrentFrame() ? tint_ : Color::White();
}

void Overlay::SetTint(Color tint) {
    // Without this first, the next DrawTexture would reset the tint just set to white.
    CatchUp();
    tint_ = tint;
}

void Overlay::DrawTexture(ScreenRect rect, const OverlayTexture& texture) {
    CatchUp();
    draws_.push_back({rect, tint_, texture.UploadedPixel(0, 0)});
}

Vector2 Overlay::GetScreenSize() const {
    return window_ != nullptr ? window_->GetScreenSize() : Vector2{};
}

std::span<const OverlayDraw> Overlay::DrawsThisFrame() const {
    if (!IsCurrentFrame()) {
        return {};
    }
    return draws_;
}

}  // namespace platform
