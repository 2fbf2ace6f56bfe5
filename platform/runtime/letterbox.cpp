// The letterbox's fitting and point mapping. No SDL, no drawing.
#include "platform/runtime/letterbox.h"

#include <algorithm>

namespace platform {

Letterbox Letterbox::Fit(Vector2 windowSize, Vector2 designSize) {
    if (!(windowSize.x > 0.0f && windowSize.y > 0.0f && designSize.x > 0.0f && designSize.y > 0.0f)) {
        return {};
    }
    const float scale = std::min(windowSize.x / designSize.x, windowSize.y / designSize.y);
    return {(windowSize - designSize * scale) * 0.5f, scale};
}

Vector2 Letterbox::WindowToScreen(Vector2 window, Vector2 designSize) const {
    if (scale <= 0.0f) {
        return designSize * 0.5f;  // nothing shown: every point is the screen's centre
    }
    const Vector2 local = (window - offset) / scale;
    return {local.x, designSize.y - local.y};
}

}  // namespace platform
