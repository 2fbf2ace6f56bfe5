// A decoded clip in the mixer's one format, with the mixer's view of it. It decodes nothing itself.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The mixer's one format: every clip is decoded or converted into it once, so playing never converts.
inline constexpr int kMixRate = 44100;  // frames a second
inline constexpr int kMixChannels = 2;  // interleaved left, right
using MixSample = int16_t;              // AUDIO_S16SYS

// A clip's samples in the mixer's format, with the mixer's view of them. The view points into the samples,
// so the pair never moves: it lives behind a pointer for as long as the mixer may play it.
class ClipSamples {
public:
    explicit ClipSamples(std::vector<MixSample> interleaved);
    ClipSamples(const ClipSamples&) = delete;
    ClipSamples& operator=(const ClipSamples&) = delete;

    Mix_Chunk* Chunk() { return &chunk_; }
    const std::vector<MixSample>& Interleaved() const { return samples_; }
    size_t Frames() const { return samples_.size() / kMixChannels; }
    double Seconds() const { return static_cast<double>(Frames()) / kMixRate; }

private:
    std::vector<MixSample> samples_;
    Mix_Chunk chunk_{};
};

// The clip as heard `pitch` times as fast (above 0): higher and shorter above 1, lower and longer below,
// by linear interpolation between neighbouring frames.
std::unique_ptr<ClipSamples> Resample(const ClipSamples& clip, float pitch);

}  // namespace platform
