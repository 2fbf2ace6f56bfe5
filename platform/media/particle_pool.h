#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/vector.h"
#include "platform/scripts/random.h"

namespace platform {

// How an effect emits and how its particles move and look over their life. Sizes and speeds are in world
// units; angles in degrees, 90 pointing up.
struct ParticleSettings {
    float rate = 0.0f;  // particles per second while playing
    int32_t burst = 0;  // particles at once on each Play
    float lifetime = 1.0f;
    float speed = 1.0f;
    float speedVariation = 0.0f;  // each particle's speed is cut by up to this fraction
    float direction = 90.0f;
    float spread = 360.0f;  // the cone around `direction` the particles leave in
    float gravity = 0.0f;   // downward pull, world units per second squared
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool confetti = false;  // each particle also takes one of a few bright colours
};

struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
    uint8_t colorIndex = 0;  // into the confetti colours
};

// The live particles of one effect, in storage of a fixed size made before emission starts, so steady
// emission allocates nothing. When full, new particles are dropped rather than old ones cut short.
class ParticlePool {
public:
    static constexpr uint32_t kMaxCapacity = 4096;

    explicit ParticlePool(uint64_t seed = 0) : random_(seed) {}

    // Makes room for what these settings keep alive at once: a lifetime of steady emission and two
    // bursts, for a Play that comes again before the last burst has faded; up to kMaxCapacity. Never
    // shrinks.
    void Reserve(const ParticleSettings& settings);
    // Adds up to `count` particles at `origin`; returns how many found room.
    uint32_t Emit(const ParticleSettings& settings, Vector2 origin, uint32_t count);
    // Ages and moves every particle by `seconds`, drops those past their lifetime, and while `emitting`
    // adds this step's share of the rate at `origin`.
    void Step(const ParticleSettings& settings, float seconds, bool emitting, Vector2 origin);
    void Clear();

    uint32_t Capacity() const { return static_cast<uint32_t>(particles_.capacity()); }
    uint32_t LiveCount() const { return static_cast<uint32_t>(particles_.size()); }
    const std::vector<Particle>& Live() const { return particles_; }

    // A particle's size and colour at its age, as the settings fade them.
    static float SizeAt(const ParticleSettings& settings, const Particle& particle);
    static Color ColorAt(const ParticleSettings& settings, const Particle& particle);

private:
    std::vector<Particle> particles_;  // reserved once; never grows past its capacity
    float pendingEmission_ = 0.0f;     // the fraction of a particle the rate owes from earlier steps
    Random random_;
};

}  // namespace platform
