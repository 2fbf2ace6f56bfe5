#pragma once

#include <cstdint>
#include <optional>

#include "platform/devices.h"

namespace platform {

// Frame time from SDL's performance counter.
//
// Measured, one frame is never reported as longer than kMaxFrameSeconds: a window being dragged, a
// machine waking from sleep or a debugger stop would otherwise hand the game seconds at once, and the
// timing bar's marker would jump to its end. The game then runs slower than real time for that frame.
//
// Fixed, every frame is the same length, so a replay or a screenshot comes out the same every time; paced,
// the clock also waits until that much real time has passed, so motion and sound reach the player at
// their own speed.
class SdlClock final : public ClockDevice {
public:
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

    // Measured when `fixedSeconds` is empty.
    explicit SdlClock(std::optional<float> fixedSeconds = std::nullopt, bool paced = true);

    float NextFrameSeconds() override;

    // What a measured frame of `seconds` reports.
    static float Capped(double seconds);

private:
    double Now() const;

    std::optional<float> fixedSeconds_;
    bool paced_;
    double frequency_;
    std::optional<double> previous_;  // when the previous frame began
    double deadline_ = 0.0;           // paced: when the next fixed frame may begin
};

}  // namespace platform
