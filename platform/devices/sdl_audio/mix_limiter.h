// The mix's last stage: headroom given back, peaks held under the ceiling. It knows nothing of SDL,
// voices or clips; it only scales sample frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The last stage of the mix. Each voice is mixed at kVoiceHeadroom of its level, so that several loud
// voices at once still fit the 16-bit sum the mixer adds them into; this stage gives the level back and
// holds the peaks at or under kCeiling (-1 dBFS). Its gain drops at once to what the loudest sample of a
// frame allows (no sample ever passes the ceiling, and no look-ahead delays the sound) and comes back
// smoothly over about kReleaseSeconds, so a lone sound keeps its level and a loud moment is not pumped.
// Both channels share one gain, so the stereo image stays. It runs on the mixer's thread and never
// allocates.
class MixLimiter {
public:
    static constexpr float kVoiceHeadroom = 0.25f;  // -12 dB: four full-scale voices before the sum clips
    static constexpr float kCeiling = 29204.0f;     // -1 dBFS of 32767
    static constexpr float kReleaseSeconds = 0.08f;

    explicit MixLimiter(int frameRate);

    // Limits interleaved stereo 16-bit samples in place.
    void Process(int16_t* samples, size_t frames);

private:
    float release_;           // how much of the way back to 1 the gain goes each frame
    float reduction_ = 1.0f;  // the gain after the level is given back: 1 while nothing is held down
};

}  // namespace platform
