#pragma once

#include <cstdint>

namespace platform {

// The frame's time as scripts read it. Scaled time is real time times the global time scale; a change of
// the scale applies from the next frame on, so one frame never mixes two scales.
class Time {
public:
    float DeltaTime() const { return deltaTime_; }                  // scaled seconds of this frame
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }  // real seconds of this frame
    double Elapsed() const { return elapsed_; }                     // scaled seconds since the run began
    double UnscaledElapsed() const { return unscaledElapsed_; }     // real seconds since the run began
    uint64_t FrameCount() const { return frameCount_; }             // frames begun so far

    float TimeScale() const { return timeScale_; }
    // 0 holds everything on scaled time; negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // The runtime starts each frame with the real seconds the clock reports.
    void BeginFrame(float realDeltaSeconds) {
        ++frameCount_;
        unscaledDeltaTime_ = realDeltaSeconds;
        deltaTime_ = realDeltaSeconds * timeScale_;
        unscaledElapsed_ += unscaledDeltaTime_;
        elapsed_ += deltaTime_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double elapsed_ = 0.0;
    double unscaledElapsed_ = 0.0;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
};

}  // namespace platform
