/*
 * Checks a ParticleEffect through its pool of live particles, with frames of 0.1 s run by the
 * scene harness. The fixture's tests build an effect from settings, awaken the scene and then call
 * Play, which sends the burst at once; running frames then ages, moves and emits particles on
 * scaled time. The last test compares two separate harnesses to show that the random spray repeats
 * from run to run.
 */
#include "platform/media/particle_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/objects/game_object.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// The speed variation and the spread leave room for chance, so two bursts can differ. A test that
// needs exact positions sets both to zero first.
ParticleSettings Burst(int32_t count, float lifetime) {
    ParticleSettings settings;
    settings.burst = count;
    settings.lifetime = lifetime;
    settings.speed = 2.0f;
    settings.speedVariation = 0.5f;
    settings.spread = 90.0f;
    return settings;
}

class ParticleEffectTest : public ::testing::Test {
protected:
    ParticleEffect& Effect(const ParticleSettings& settings, Vector3 at = {}) {
        GameObject& object = harness.Object("effect");
        object.SetLocalPosition(at);
        auto& effect = object.AddComponent<ParticleEffect>();
        effect.SetSettings(settings);
        return effect;
    }

    // At 0.1 s a frame, a rate or a lifetime turns into a frame count that can be worked out by
    // hand.
    testing::SceneHarness harness{0.1f};
};

TEST_F(ParticleEffectTest, APlaySendsOutItsBurstAtTheObjectAndTheCountsStayAsScriptsKnowThem) {
    ParticleEffect& effect = Effect(Burst(25, 1.0f), {3.0f, -2.0f, 0.0f});
    harness.Awaken();
    // No frame runs between Play and the count, so the burst has to leave within the call itself.
    effect.Play();
    EXPECT_EQ(effect.Pool().LiveCount(), 25u);
    for (const Particle& particle : effect.Pool().Live()) {
        EXPECT_FLOAT_EQ(particle.position.x, 3.0f);
        EXPECT_FLOAT_EQ(particle.position.y, -2.0f);
    }
    effect.Play();  // a second burst on top of the first
    EXPECT_EQ(effect.Pool().LiveCount(), 50u);
    effect.Stop();
    EXPECT_EQ(effect.PlayCount(), 2);
    EXPECT_EQ(effect.StopCount(), 1);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.Pool().LiveCount(), 50u);  // stopping lets them play out
}

TEST_F(ParticleEffectTest, ParticlesMoveOnScaledTimeAndDieAtTheirLifetime) {
    ParticleSettings settings = Burst(10, 0.45f);
    settings.spread = 0.0f;  // straight up
    settings.speedVariation = 0.0f;
    settings.gravity = 1.0f;
    ParticleEffect& effect = Effect(settings);
    harness.Awaken();
    effect.Play();
    harness.Frames(1);
    ASSERT_EQ(effect.Pool().LiveCount(), 10u);
    // Gravity changes the velocity before the move uses it; moving first would give 0.2, well
    // outside the tolerance.
    EXPECT_NEAR(effect.Pool().Live()[0].position.y, 0.19f, 1e-4f);  // (2 - 1 * 0.1) * 0.1
    EXPECT_NEAR(effect.Pool().Live()[0].position.x, 0.0f, 1e-4f);

    harness.runtime().GetTime().SetTimeScale(0.0f);  // a paused game holds its particles
    // Ten frames are a full second of unscaled time, more than the 0.45 s lifetime, so particles
    // aged on unscaled time would be gone here.
    harness.Frames(10);
    EXPECT_EQ(effect.Pool().LiveCount(), 10u);
    EXPECT_NEAR(effect.Pool().Live()[0].position.y, 0.19f, 1e-4f);

    harness.runtime().GetTime().SetTimeScale(1.0f);
    harness.Frames(3);  // 0.4 s of life
    EXPECT_EQ(effect.Pool().LiveCount(), 10u);
    harness.Frames(1);  // 0.5 s: past 0.45
    EXPECT_EQ(effect.Pool().LiveCount(), 0u);
}

TEST_F(ParticleEffectTest, SteadyEmissionFollowsTheRateUntilStopped) {
    ParticleSettings settings;
    settings.rate = 25.0f;  // 2.5 a frame: the halves carry over
    settings.lifetime = 10.0f;
    ParticleEffect& effect = Effect(settings);
    harness.Awaken();
    effect.Play();
    // Four frames at 2.5 make 10; dropping the half each frame would give only 8. The 10 s
    // lifetime keeps deaths out of the count.
    harness.Frames(4);
    EXPECT_EQ(effect.Pool().LiveCount(), 10u);
    effect.Stop();
    harness.Frames(4);
    EXPECT_EQ(effect.Pool().LiveCount(), 10u);
}

TEST_F(ParticleEffectTest, AFullPoolDropsNewParticlesInsteadOfGrowing) {
    ParticleEffect& effect = Effect(Burst(3, 5.0f));
    harness.Awaken();
    effect.Play();
    const uint32_t capacity = effect.Pool().Capacity();
    // With the first play this asks for 11 * 3 = 33 particles, so the pool fills only while its
    // capacity is at most 33.
    for (int i = 0; i < 10; ++i) {
        effect.Play();
    }
    EXPECT_EQ(effect.Pool().Capacity(), capacity);
    EXPECT_EQ(effect.Pool().LiveCount(), capacity);
}

TEST_F(ParticleEffectTest, AnEffectOutOfPlayRecordsThePlayAndSendsNothing) {
    ParticleEffect& effect = Effect(Burst(5, 1.0f));
    harness.Awaken();
    effect.Object().SetActive(false);
    effect.Play();
    EXPECT_EQ(effect.PlayCount(), 1);
    EXPECT_EQ(effect.Pool().LiveCount(), 0u);
}

// Returns the first effect's four velocities, then the second's four, although the second plays
// first. Index 4 is therefore the second effect's first particle.
std::vector<Vector2> BurstVelocities(testing::SceneHarness& harness) {
    auto& first = harness.Object("first").AddComponent<ParticleEffect>();
    auto& second = harness.Object("second").AddComponent<ParticleEffect>();
    first.SetSettings(Burst(4, 1.0f));
    second.SetSettings(Burst(4, 1.0f));
    harness.Awaken();
    second.Play();
    first.Play();
    std::vector<Vector2> velocities;
    for (const ParticleEffect* effect : {&first, &second}) {
        for (const Particle& particle : effect->Pool().Live()) {
            velocities.push_back(particle.velocity);
        }
    }
    return velocities;
}

TEST(ParticleChanceTest, EachEffectHasItsOwnRepeatableStreamAndTheScriptsRandomIsUntouched) {
    testing::SceneHarness one;
    testing::SceneHarness two;
    const std::vector<Vector2> a = BurstVelocities(one);
    const std::vector<Vector2> b = BurstVelocities(two);
    ASSERT_EQ(a.size(), 8u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    // Two effects made one after the other do not send out the same spray.
    EXPECT_NE(a[0].x, a[4].x);
    // A draw from the runtime's Random by either effect would have moved it on, and its next value
    // would no longer match a new generator's first.
    Random fresh;
    EXPECT_EQ(one.runtime().GetRandom().Value(), fresh.Value());
}

}  // namespace
}  // namespace platform
