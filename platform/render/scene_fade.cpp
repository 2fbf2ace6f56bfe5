#include "platform/render/scene_fade.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Eases in and out, so the darkening starts and ends softly.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SceneFade::~SceneFade() {
    if (texture_) {
        device_.DeleteTexture(texture_);
    }
}

void SceneFade::Advance(uint64_t loadCount, float seconds) {
    if (!seenLoad_ || loadCount == loadCount_) {
        seenLoad_ = true;
        loadCount_ = loadCount;
        elapsed_ += seconds;
        if (phase_ == Phase::Out && elapsed_ >= settings_.outSeconds) {
            elapsed_ -= settings_.outSeconds;
            phase_ = settings_.inSeconds > 0.0f ? Phase::In : Phase::Idle;
        }
        if (phase_ == Phase::In && elapsed_ >= settings_.inSeconds) {
            phase_ = Phase::Idle;
        }
        return;
    }
    loadCount_ = loadCount;
    const bool kept = std::exchange(keptForLoad_, false);
    if (phase_ == Phase::Out) {
        elapsed_ += seconds;  // a load while fading out: the picture of the first scene fades on
        return;
    }
    if (settings_.outSeconds > 0.0f && texture_ && kept) {
        // The kept picture holds whatever cover there was (a load while fading in), so its fade out
        // starts from it as it was shown, with no jump.
        elapsed_ = seconds;
        phase_ = Phase::Out;
    } else if (settings_.inSeconds > 0.0f) {
        elapsed_ = seconds;
        phase_ = Phase::In;
    }
    Advance(loadCount, 0.0f);  // a phase shorter than one frame ends at once
}

float SceneFade::Cover() const {
    switch (phase_) {
        case Phase::Out:
            return Smooth(elapsed_ / settings_.outSeconds);
        case Phase::In:
            return 1.0f - Smooth(elapsed_ / settings_.inSeconds);
        case Phase::Idle:
            break;
    }
    return 0.0f;
}

void SceneFade::Keep(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!WantsFrame() || width <= 0 || height <= 0) {
        return;
    }
    keptForLoad_ = true;
    if (width != width_ || height != height_) {
        // Made again only when the window's game area changes size. No alpha: the drawable's own alpha
        // is not the picture's, and the kept frame must draw opaque.
        if (texture_) {
            device_.DeleteTexture(texture_);
        }
        texture_ = device_.CreateTexture(width, height, PixelFormat::Rgb8, TextureFilter::Linear, nullptr);
        width_ = width;
        height_ = height;
    }
    device_.CopyDrawableToTexture(texture_, {x, y, width, height});
}

}  // namespace platform
