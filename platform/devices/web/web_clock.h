// Browser clock device: frame times from the browser's clock, with hidden time left out. It does not
// schedule frames (the browser's animation loop does).
#pragma once

#include <optional>

#include "platform/runtime/devices.h"

namespace platform {

// Frame time from the browser's clock. The time the page spends hidden is not the game's: the loop stops
// then, and the first frame back counts from the return (Resume). One frame is never reported as longer
// than kMaxFrameSeconds, so a stall of the page does not make the timing bar's marker jump to its end.
// Tests may fix the step instead.
class WebClock final : public ClockDevice {
public:
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

    float NextFrameSeconds() override;
    // The page is back after being hidden: the next frame lasts from now, not from the last frame.
    void Resume();
    // Every frame then lasts `seconds`, whatever the browser's clock says: a run that draws the same
    // pixels each time, as the desktop's headless runs do.
    void SetFixedStep(float seconds) { fixedSeconds_ = seconds; }

private:
    std::optional<double> previousMs_;
    std::optional<float> fixedSeconds_;
};

}  // namespace platform
