// Resamples a clip for a pitch and builds the mixer's view of the samples. Never reads files.
#include "platform/devices/sdl_audio/clip_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

ClipSamples::ClipSamples(std::vector<MixSample> interleaved) : samples_(std::move(interleaved)) {
    samples_.resize(Frames() * kMixChannels);  // whole frames only
    chunk_.allocated = 0;                      // the mixer never frees what it does not own
    // The chunk points into samples_ itself, so this must follow the resize, and the vector must
    // not reallocate while the chunk is in use.
    chunk_.abuf = reinterpret_cast<Uint8*>(samples_.data());
    chunk_.alen = static_cast<Uint32>(
        std::min<size_t>(samples_.size() * sizeof(MixSample), std::numeric_limits<Uint32>::max()));
    chunk_.volume = MIX_MAX_VOLUME;
}

std::unique_ptr<ClipSamples> Resample(const ClipSamples& clip, float pitch) {
    const size_t frames = clip.Frames();
    const std::vector<MixSample>& in = clip.Interleaved();
    // An empty clip has to leave here, because frames - 1 would wrap around below. A zero,
    // negative or NaN pitch gives an unchanged copy.
    if (frames == 0 || !(pitch > 0.0f)) {
        return std::make_unique<ClipSamples>(std::vector<MixSample>(in));
    }
    const double step = pitch;
    // The last output frame reads at most the input's last frame.
    const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    // Five frames at pitch 2 give floor(4 / 2) + 1 = 3 frames, read from 0, 2 and 4; at pitch 0.5
    // they give 9.
    std::vector<MixSample> out(outFrames * kMixChannels);
    for (size_t frame = 0; frame < outFrames; ++frame) {
        const double at = static_cast<double>(frame) * step;
        const auto before = static_cast<size_t>(at);
        // On the last input frame there is no next one to blend with, so it blends with itself.
        const size_t after = std::min(before + 1, frames - 1);
        const double weight = at - static_cast<double>(before);
        for (int channel = 0; channel < kMixChannels; ++channel) {
            const double a = in[before * kMixChannels + channel];
            const double b = in[after * kMixChannels + channel];
            out[frame * kMixChannels + channel] = static_cast<MixSample>(std::lround(a + (b - a) * weight));
        }
    }
    return std::make_unique<ClipSamples>(std::move(out));
}

}  // namespace platform
