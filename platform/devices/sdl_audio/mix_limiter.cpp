// The limiter's gain per frame of samples. Runs on the mixer's thread; no allocation, no locks.
#include "platform/devices/sdl_audio/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kMakeup = 1.0f / MixLimiter::kVoiceHeadroom;
constexpr long kMost = static_cast<long>(MixLimiter::kCeiling);  // rounding never passes the ceiling
}  // namespace

MixLimiter::MixLimiter(int frameRate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(frameRate)))) {}

void MixLimiter::Process(int16_t* samples, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        int16_t* pair = samples + frame * 2;
        const float left = static_cast<float>(pair[0]) * kMakeup;
        const float right = static_cast<float>(pair[1]) * kMakeup;
        const float loudest = std::max(std::abs(left), std::abs(right));
        // Back toward 1, then down at once to what this frame allows.
        reduction_ += (1.0f - reduction_) * release_;
        if (loudest * reduction_ > kCeiling) {
            reduction_ = kCeiling / loudest;
        }
        pair[0] = static_cast<int16_t>(std::clamp(std::lround(left * reduction_), -kMost, kMost));
        pair[1] = static_cast<int16_t>(std::clamp(std::lround(right * reduction_), -kMost, kMost));
    }
}

}  // namespace platform
