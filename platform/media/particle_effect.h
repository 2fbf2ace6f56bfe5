#pragma once

#include <cstdint>

#include "platform/media/particle_pool.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

namespace platform {

// A particle effect on its object: Play sends out a burst and starts steady emission at the object's
// place, Stop ends the emission and lets the live particles finish their lives. The particles move in the
// world on scaled time, after every script's frame, and draw with the world's sprites; they draw from a
// chance of their own, so the game's shared Random and everything the scripts see stay as they were.
class ParticleEffect final : public Script {
    PIMO_COMPONENT(ParticleEffect)
    static void Declare(Declaration<ParticleEffect>& declaration) {
        declaration.Field("rate", &ParticleEffect::rate_)
            .Means("particles sent out per second while it plays");
        declaration.Field("burst", &ParticleEffect::burst_).Means("particles sent out at once on each Play");
        declaration.Field("lifetime", &ParticleEffect::lifetime_).Means("seconds each particle lives");
        declaration.Field("speed", &ParticleEffect::speed_)
            .Means("world units per second a particle leaves at");
        declaration.Field("speedVariation", &ParticleEffect::speedVariation_)
            .Range(0.0f, 1.0f)
            .Means("the fraction of its speed each particle may lose, for a livelier spray");
        declaration.Field("direction", &ParticleEffect::direction_)
            .Means("degrees the particles head in, 90 up");
        declaration.Field("spread", &ParticleEffect::spread_)
            .Range(0.0f, 360.0f)
            .Means("degrees of the cone around the direction, 360 all round");
        declaration.Field("gravity", &ParticleEffect::gravity_)
            .Means("downward pull on the particles, world units per second squared");
        declaration.Field("startSize", &ParticleEffect::startSize_)
            .Means("a particle's width when it is born");
        declaration.Field("endSize", &ParticleEffect::endSize_).Means("a particle's width when it dies");
        declaration.Field("startColor", &ParticleEffect::startColor_)
            .Means("a particle's tint when it is born");
        declaration.Field("endColor", &ParticleEffect::endColor_).Means("a particle's tint when it dies");
        declaration.Field("confetti", &ParticleEffect::confetti_)
            .Means("each particle also takes one of a few bright colours");
        declaration.Field("sprite", &ParticleEffect::sprite_).Means("the picture each particle shows");
        declaration.Field("sortingLayerId", &ParticleEffect::sortingLayerId_)
            .Means("the sorting layer the particles draw in");
        declaration.Field("orderInLayer", &ParticleEffect::orderInLayer_)
            .Means("place within the layer: higher draws on top");
        declaration.Field("overUi", &ParticleEffect::overUi_)
            .Means("the particles draw over the UI, still placed in the world, for a screen made of UI");
        declaration.Operation<&ParticleEffect::Play>("Play").Means("sends out a burst and starts emitting");
        declaration.Operation<&ParticleEffect::Stop>("Stop").Means("stops emitting; live particles play out");
    }

    // Starts emitting, also when it already plays; each call sends out a burst.
    void Play();
    // Play, with this burst sent out from `worldPoint` rather than the object: one effect serves many
    // places, such as the spots where items are found.
    void PlayAt(Vector2 worldPoint);
    void Stop() {
        playing_ = false;
        ++stopCount_;
    }
    bool IsPlaying() const { return playing_; }
    // How many times Play and Stop were called.
    int32_t PlayCount() const { return playCount_; }
    int32_t StopCount() const { return stopCount_; }

    ParticleSettings Settings() const;
    // All the settings at once, as a scene file would give them one by one.
    void SetSettings(const ParticleSettings& settings);
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    const Sprite* GetSprite() const { return sprite_; }
    int32_t SortingLayerId() const { return sortingLayerId_; }
    int32_t OrderInLayer() const { return orderInLayer_; }
    bool OverUi() const { return overUi_; }
    const ParticlePool& Pool() const { return pool_; }

protected:
    void OnCreate() override;
    void OnDeactivate() override { pool_.Clear(); }
    void OnLateFrame() override;

private:
    Vector2 Origin() const;
    void Start(Vector2 burstOrigin);

    float rate_ = 0.0f;
    int32_t burst_ = 0;
    float lifetime_ = 1.0f;
    float speed_ = 1.0f;
    float speedVariation_ = 0.0f;
    float direction_ = 90.0f;
    float spread_ = 360.0f;
    float gravity_ = 0.0f;
    float startSize_ = 0.2f;
    float endSize_ = 0.2f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    bool confetti_ = false;
    const Sprite* sprite_ = nullptr;
    int32_t sortingLayerId_ = 0;
    int32_t orderInLayer_ = 0;
    bool overUi_ = false;

    bool playing_ = false;
    int32_t playCount_ = 0;
    int32_t stopCount_ = 0;
    ParticlePool pool_;
};

}  // namespace platform
