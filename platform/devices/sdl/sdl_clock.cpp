// Measures and paces frames with SDL's counter and a sleep. Does not touch the window or vsync.
#include "platform/devices/sdl/sdl_clock.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

SdlClock::SdlClock(std::optional<float> fixedSeconds, bool paced, int displayHertz)
    : fixedSeconds_(fixedSeconds), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {
    if (paced && fixedSeconds_) {
        pacer_.emplace(static_cast<double>(*fixedSeconds_), static_cast<double>(kMaxFrameSeconds));
    } else if (paced) {
        pacer_.emplace(PacedFrameSeconds(displayHertz));
    }
}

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

double SdlClock::PacedFrameSeconds(int displayHertz) {
    const int hertz = displayHertz > 0 ? displayHertz : kUnknownDisplayHertz;
    // SDL gives the rate in whole hertz, rounded: a display it calls 60 may run at 60.4. Half a hertz
    // above it, the pace never holds back a frame that a working vsync is ready to show, which would
    // drop one now and then; without vsync, it still keeps the game at the display's rate.
    return 1.0 / (static_cast<double>(hertz) + 0.5);
}

float SdlClock::NextFrameSeconds() {
    if (pacer_) {
        const double wait = pacer_->WaitBefore(Now());
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    if (fixedSeconds_) {
        return *fixedSeconds_;
    }
    const double now = Now();
    const float seconds = previous_ ? Capped(now - *previous_) : kFirstFrameSeconds;
    previous_ = now;
    return seconds;
}

}  // namespace platform
