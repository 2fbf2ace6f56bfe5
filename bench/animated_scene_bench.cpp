// A frame of 1,000 animated sprites and about 2,000 live particles against the same sprites standing
// still with no particles: what animation and particles add to the engine's frame, and whether the whole
// frame stays within a millisecond.

#include "bench/animated_scene.h"
#include "bench/fixture.h"
#include "bench/suite.h"

namespace {

void Frames(benchmark::State& state, bool animated) {
    bench::Engine engine;
    const platform::Sprite* sprite = engine->GetAssets().AddSprite("Star");
    bench::AnimatedScene scene(*engine, sprite, animated);
    scene.Settle(*engine);
    const uint32_t wanted = animated ? bench::AnimatedScene::kLiveParticles : 0;
    // A tenth either way: the rate's fractions make the live count wander by a particle or two per effect.
    if (scene.LiveParticles() + wanted / 10 < wanted || scene.LiveParticles() > wanted + wanted / 10 ||
        (animated && !scene.Animates(*engine))) {
        state.SkipWithError("the scene is not what it should be: too few particles or a still sprite");
        return;
    }
    for (auto _ : state) {
        engine->Frame();
    }
    state.counters["particles"] = scene.LiveParticles();
}

const bool added = bench::Add({"1k animated, 2k particles: frame", "<= 1 ms", 0.0,
                               [](benchmark::State& s) { Frames(s, false); },
                               [](benchmark::State& s) { Frames(s, true); }, 1e6});

}  // namespace
