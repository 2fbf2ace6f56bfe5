/*
 * Reports each frame's length, either measured between calls or fixed, sleeping in the paced case.
 * It expects one call per frame, since every call moves previous_ on.
 */
#include "platform/devices/sdl/sdl_clock.h"

#include <SDL.h>

#include <cmath>

namespace platform {

SdlClock::SdlClock(std::optional<float> fixedSeconds, bool paced)
    : fixedSeconds_(fixedSeconds),
      paced_(paced),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlClock::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_;
}

float SdlClock::Capped(double seconds) {
    // The negated comparison also turns NaN into 0, as it does a counter that stood still.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        return 0.0f;
    }
    return seconds > kMaxFrameSeconds ? kMaxFrameSeconds : static_cast<float>(seconds);
}

float SdlClock::NextFrameSeconds() {
    const double now = Now();
    if (fixedSeconds_) {
        if (paced_) {
            if (!previous_ || now - deadline_ > kMaxFrameSeconds) {
                deadline_ = now;  // first frame, or fallen far behind: start pacing afresh from here
            }
            // Stepping from the old deadline, not from now, keeps rounding from adding up: a 16.67
            // ms wait sleeps 16, and the remainder lengthens the next wait.
            deadline_ += *fixedSeconds_;
            const double wait = deadline_ - now;
            if (wait > 0.0) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
        previous_ = now;
        return *fixedSeconds_;
    }
    const float seconds = previous_ ? Capped(now - *previous_) : kFirstFrameSeconds;
    previous_ = now;
    return seconds;
}

}  // namespace platform
