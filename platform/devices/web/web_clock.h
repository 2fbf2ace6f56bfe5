#pragma once

#include <optional>

#include "platform/devices.h"

namespace platform {

// Frame time from the browser's clock. One frame is never reported as longer than kMaxFrameSeconds: a
// page hidden for a minute comes back without the timing bar's marker jumping to its end.
class WebClock final : public ClockDevice {
public:
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

    float NextFrameSeconds() override;

private:
    std::optional<double> previousMs_;
};

}  // namespace platform
