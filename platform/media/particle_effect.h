#pragma once

#include <cstdint>

#include "platform/component.h"

namespace platform {

// A particle effect on its object. It keeps only whether it plays and how often it was started and stopped.
class ParticleEffect final : public Component {
    PIMO_COMPONENT(ParticleEffect)
    static void Declare(Declaration<ParticleEffect>& declaration) {
        declaration.Operation<&ParticleEffect::Play>("Play").Means(
            "start emitting, also when it already plays");
        declaration.Operation<&ParticleEffect::Stop>("Stop").Means("stop emitting");
    }

    // Starts emitting, also when it already plays.
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() {
        playing_ = false;
        ++stopCount_;
    }
    bool IsPlaying() const { return playing_; }
    // How many times Play and Stop were called.
    int32_t PlayCount() const { return playCount_; }
    int32_t StopCount() const { return stopCount_; }

private:
    bool playing_ = false;
    int32_t playCount_ = 0;
    int32_t stopCount_ = 0;
};

}  // namespace platform
