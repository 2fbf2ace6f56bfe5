// Switching one collider off and on again, in a fresh run and after many earlier switches: the cost must
// not grow with the run's history.

#include <vector>

#include "bench/fixture.h"
#include "bench/suite.h"
#include "platform/physics/box_collider_2d.h"

namespace {

void Churn(benchmark::State& state, int earlierSwitches) {
    bench::Engine engine;
    std::vector<platform::BoxCollider2D*> colliders;
    for (int i = 0; i < 100; ++i) {
        platform::GameObject& object = engine->CreateObject("box");
        object.SetPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f});
        colliders.push_back(&object.AddComponent<platform::BoxCollider2D>());
    }
    engine->Frame();
    for (int i = 0; i < earlierSwitches; ++i) {
        platform::BoxCollider2D& collider = *colliders[static_cast<size_t>(i) % colliders.size()];
        collider.SetEnabled(false);
        collider.SetEnabled(true);
    }
    platform::BoxCollider2D& switched = *colliders[50];
    for (auto _ : state) {
        switched.SetEnabled(false);
        switched.SetEnabled(true);
    }
}

const bool added =
    bench::Add({"collider switch after 20k switches", "<= 1.2x", 1.2,
                [](benchmark::State& s) { Churn(s, 0); }, [](benchmark::State& s) { Churn(s, 20000); }});

}  // namespace
