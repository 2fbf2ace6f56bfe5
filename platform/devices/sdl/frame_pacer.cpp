// The pacing grid's arithmetic. No SDL and no sleeping here.
#include "platform/devices/sdl/frame_pacer.h"

#include <algorithm>

namespace platform {

FramePacer::FramePacer(double periodSeconds, double catchUpSeconds)
    : period_(periodSeconds), catchUp_(std::max(catchUpSeconds, periodSeconds)) {}

double FramePacer::WaitBefore(double now) {
    // A clock that went back (or a first frame) would otherwise ask for a wait longer than a period.
    if (!next_ || now - *next_ > catchUp_ || *next_ - now > period_) {
        next_ = now + period_;
        return 0.0;
    }
    const double wait = std::max(0.0, *next_ - now);
    *next_ += period_;
    return wait;
}

}  // namespace platform
