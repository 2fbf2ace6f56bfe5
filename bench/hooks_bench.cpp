// The per-frame hooks of many scripts against the least a loop can do: a known type, stored together.

#include <vector>

#include "bench/fixture.h"
#include "bench/suite.h"

namespace {

class Mover final : public platform::Script {
    PIMO_COMPONENT(Mover)
    static void Declare(platform::Declaration<Mover>&) {}
    float travelled = 0.0f;
    float settled = 0.0f;

protected:
    void OnFrame() override { travelled += GetTime().DeltaTime(); }
    void OnLateFrame() override { settled = travelled; }
};

struct TypedMover {
    float travelled = 0.0f;
    float settled = 0.0f;
    void OnFrame(float delta) { travelled += delta; }
    void OnLateFrame() { settled = travelled; }
};

void TypedLoop(benchmark::State& state, int count) {
    std::vector<TypedMover> movers(static_cast<size_t>(count));
    for (auto _ : state) {
        for (TypedMover& mover : movers) {
            mover.OnFrame(1.0f / 60.0f);
        }
        for (TypedMover& mover : movers) {
            mover.OnLateFrame();
        }
        benchmark::ClobberMemory();
    }
}

// A whole frame: with few scripts its fixed cost shows in the ratio.
void Frame(benchmark::State& state, int count) {
    bench::Engine engine;
    for (int i = 0; i < count; ++i) {
        engine->CreateObject("mover").AddComponent<Mover>();
    }
    engine->Frame();
    engine->Frame();
    for (auto _ : state) {
        engine->Frame();
    }
}

void AddHooks(const char* name, int count) {
    bench::Add({name, "<= 3x", 3.0, [count](benchmark::State& s) { TypedLoop(s, count); },
                [count](benchmark::State& s) { Frame(s, count); }});
}

const bool added = (AddHooks("hooks, 100 scripts", 100), AddHooks("hooks, 1k scripts", 1000),
                    AddHooks("hooks, 10k scripts", 10000), true);

}  // namespace
