/*
 * Keeps the live particles of one effect in a single vector and advances them step by step.
 * Reserve has to run before Emit can add anything, because Emit fills only capacity that already
 * exists. Step first ages, removes and moves what is alive, then turns the rate into whole
 * particles and hands them to Emit. SizeAt and ColorAt work out the look from a particle's age on
 * demand.
 */
#include "platform/media/particle_pool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr Color kConfettiColors[] = {{1.0f, 0.35f, 0.4f, 1.0f},
                                     {1.0f, 0.8f, 0.2f, 1.0f},
                                     {0.35f, 0.85f, 0.45f, 1.0f},
                                     {0.35f, 0.65f, 1.0f, 1.0f},
                                     {0.8f, 0.45f, 1.0f, 1.0f}};
constexpr int32_t kConfettiColorCount = static_cast<int32_t>(std::size(kConfettiColors));

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float LifeFraction(const ParticleSettings& settings, const Particle& particle) {
    // A lifetime of zero or less counts as fully aged, which also avoids dividing by zero.
    return settings.lifetime > 0.0f ? std::clamp(particle.age / settings.lifetime, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void ParticlePool::Reserve(const ParticleSettings& settings) {
    const float steady = std::max(settings.rate, 0.0f) * std::max(settings.lifetime, 0.0f);
    // Rate 10, lifetime 2 and burst 5 give 20 + 1 + 10 = 31 places. The cap is applied here and
    // again to the sum, so the cast below stays in range.
    const float wanted = std::ceil(std::min(steady, static_cast<float>(kMaxCapacity))) + 1.0f +
                         2.0f * static_cast<float>(std::max(settings.burst, 0));
    const auto capacity = static_cast<uint32_t>(std::min(wanted, static_cast<float>(kMaxCapacity)));
    if (capacity > particles_.capacity()) {
        particles_.reserve(capacity);
    }
}

uint32_t ParticlePool::Emit(const ParticleSettings& settings, Vector2 origin, uint32_t count) {
    const auto room = static_cast<uint32_t>(particles_.capacity() - particles_.size());
    const uint32_t made = std::min(count, room);
    const float speedCut = std::clamp(settings.speedVariation, 0.0f, 1.0f);
    for (uint32_t i = 0; i < made; ++i) {
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
        const float degrees = settings.direction + random_.Range(-0.5f, 0.5f) * settings.spread;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float speed = settings.speed * (1.0f - speedCut * random_.Value());
        Particle& particle = particles_.emplace_back();
        particle.position = origin;
        particle.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
        // Drawn even without confetti, so switching it on or off leaves the other random draws
        // unchanged.
        particle.colorIndex = static_cast<uint8_t>(random_.Range(0, kConfettiColorCount));
    }
    return made;
}

void ParticlePool::Step(const ParticleSettings& settings, float seconds, bool emitting, Vector2 origin) {
    if (seconds > 0.0f) {
        // Swap-and-pop removal: order among particles does not matter to how they look.
        for (size_t i = 0; i < particles_.size();) {
            Particle& particle = particles_[i];
            particle.age += seconds;
            if (particle.age >= settings.lifetime) {
                particle = particles_.back();
                particles_.pop_back();
                // The index stays put, so the particle just moved in from the back is aged in this
                // step too.
                continue;
            }
            particle.velocity.y -= settings.gravity * seconds;
            particle.position = particle.position + particle.velocity * seconds;
            ++i;
        }
    }
    if (!emitting || !(settings.rate > 0.0f) || seconds <= 0.0f) {
        pendingEmission_ = 0.0f;
        return;
    }
    // At rate 30 and steps of 0.016 seconds the sum goes 0.48, 0.96, 1.44: the third step emits
    // one particle and 0.44 carries over.
    pendingEmission_ += settings.rate * seconds;
    const float whole = std::floor(pendingEmission_);
    pendingEmission_ -= whole;
    Emit(settings, origin, static_cast<uint32_t>(std::min(whole, static_cast<float>(kMaxCapacity))));
}

void ParticlePool::Clear() {
    // The vector keeps its capacity, so emission can go on without another Reserve.
    particles_.clear();
    pendingEmission_ = 0.0f;
}

float ParticlePool::SizeAt(const ParticleSettings& settings, const Particle& particle) {
    return Lerp(settings.startSize, settings.endSize, LifeFraction(settings, particle));
}

Color ParticlePool::ColorAt(const ParticleSettings& settings, const Particle& particle) {
    const float t = LifeFraction(settings, particle);
    Color color{Lerp(settings.startColor.r, settings.endColor.r, t),
                Lerp(settings.startColor.g, settings.endColor.g, t),
                Lerp(settings.startColor.b, settings.endColor.b, t),
                Lerp(settings.startColor.a, settings.endColor.a, t)};
    if (settings.confetti) {
        const Color& bright = kConfettiColors[particle.colorIndex % kConfettiColorCount];
        color = {color.r * bright.r, color.g * bright.g, color.b * bright.b, color.a * bright.a};
    }
    return color;
}

}  // namespace platform
