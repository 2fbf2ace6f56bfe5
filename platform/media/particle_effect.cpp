#include "platform/media/particle_effect.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace platform {

namespace {

// How many effects this run has made: each one's place in that count picks its own stream of chance, so a
// replay gives every effect the same particles and the scripts' shared Random is never drawn from.
struct ParticleStreams {
    uint64_t made = 0;
};

uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

ParticleSettings ParticleEffect::Settings() const {
    ParticleSettings settings;
    settings.rate = rate_;
    settings.burst = burst_;
    settings.lifetime = lifetime_;
    settings.speed = speed_;
    settings.speedVariation = speedVariation_;
    settings.direction = direction_;
    settings.spread = spread_;
    settings.gravity = gravity_;
    settings.startSize = startSize_;
    settings.endSize = endSize_;
    settings.startColor = startColor_;
    settings.endColor = endColor_;
    settings.confetti = confetti_;
    return settings;
}

void ParticleEffect::SetSettings(const ParticleSettings& settings) {
    rate_ = settings.rate;
    burst_ = settings.burst;
    lifetime_ = settings.lifetime;
    speed_ = settings.speed;
    speedVariation_ = settings.speedVariation;
    direction_ = settings.direction;
    spread_ = settings.spread;
    gravity_ = settings.gravity;
    startSize_ = settings.startSize;
    endSize_ = settings.endSize;
    startColor_ = settings.startColor;
    endColor_ = settings.endColor;
    confetti_ = settings.confetti;
}

void ParticleEffect::OnCreate() {
    Runtime& runtime = GetRuntime();
    const uint64_t order = runtime.PerRun<ParticleStreams>().made++;
    pool_ = ParticlePool(Mix(runtime.GetRandomSeed() ^ Mix(order)));
}

Vector2 ParticleEffect::Origin() const {
    const Vector3 position = Object().Position();
    return {position.x, position.y};
}

void ParticleEffect::Play() {
    Start(IsAttached() ? Origin() : Vector2{});
}

void ParticleEffect::PlayAt(Vector2 worldPoint) {
    Start(worldPoint);
}

void ParticleEffect::Start(Vector2 burstOrigin) {
    playing_ = true;
    ++playCount_;
    if (!IsActiveAndEnabled()) {
        return;  // recorded, as before; an effect out of play sends nothing out
    }
    const ParticleSettings settings = Settings();
    pool_.Reserve(settings);
    if (settings.burst > 0) {
        pool_.Emit(settings, burstOrigin, static_cast<uint32_t>(settings.burst));
    }
}

void ParticleEffect::OnLateFrame() {
    pool_.Step(Settings(), GetTime().DeltaTime(), playing_, Origin());
}

}  // namespace platform
