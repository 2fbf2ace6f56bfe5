// Reads the browser's clock. No sleeping: the browser decides when a frame runs.
#include "platform/devices/web/web_clock.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

float WebClock::NextFrameSeconds() {
    if (fixedSeconds_) {
        return *fixedSeconds_;
    }
    const double now = emscripten_get_now();
    const double seconds = previousMs_ ? (now - *previousMs_) / 1000.0 : kFirstFrameSeconds;
    // The unclamped time is stored, so time cut off by the clamp is dropped, not carried over.
    previousMs_ = now;
    return std::clamp(static_cast<float>(seconds), 0.0f, kMaxFrameSeconds);
}

void WebClock::Resume() {
    if (previousMs_) {
        previousMs_ = emscripten_get_now();
    }
}

}  // namespace platform
