// Desktop clock device: frame times from SDL's performance counter, fixed or measured, paced. It starts
// no SDL subsystem (the counter needs none).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/devices/sdl/frame_pacer.h"
#include "platform/runtime/devices.h"

namespace platform {

// Frame time from SDL's performance counter.
//
// Measured, one frame is never reported as longer than kMaxFrameSeconds: a window being dragged, a
// machine waking from sleep or a debugger stop would otherwise hand the game seconds at once, and the
// timing bar's marker would jump to its end. The game then runs slower than real time for that frame.
//
// Fixed, every frame is the same length, so a replay or a screenshot comes out the same every time.
//
// Paced, the clock sleeps before a frame that would come too soon. A fixed frame waits until its length
// of real time has passed, so motion and sound reach the player at their own speed, and catches up on a
// hiccup of up to kMaxFrameSeconds. A measured frame is held to the display's refresh rate: vsync does
// that where the display gives it, but a display without it (a virtual one, some drivers) would have the
// game draw hundreds of frames a second on every core.
class SdlClock final : public ClockDevice {
public:
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
    // The rate a measured, paced clock keeps to when the display tells none.
    static constexpr int kUnknownDisplayHertz = 60;

    // Measured when `fixedSeconds` is empty. `displayHertz` is the display's refresh rate, 0 when unknown.
    explicit SdlClock(std::optional<float> fixedSeconds = std::nullopt, bool paced = true,
                      int displayHertz = 0);

    float NextFrameSeconds() override;

    // What a measured frame of `seconds` reports.
    static float Capped(double seconds);
    // The shortest frame a measured, paced clock lets pass on a display of `displayHertz`.
    static double PacedFrameSeconds(int displayHertz);

private:
    double Now() const;

    std::optional<float> fixedSeconds_;
    double frequency_;
    std::optional<FramePacer> pacer_;  // when paced
    std::optional<double> previous_;   // measured: when the previous frame began
};

}  // namespace platform
