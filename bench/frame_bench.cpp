// What a frame of the engine costs next to the least a game loop could do: one virtual call per object.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime.h"

namespace {

// Measures whole frames, one message and one state read as a program of its own, outside the
// suite's table. Fixture builds an engine with the wanted numbers of Mover and Still scripts and
// warms it up before a body starts its loop. BareLoop needs no engine: it adds the same delta per
// object through a plain virtual call, as the figure to hold the Mover frames against.
class Mover : public platform::Script {
    PIMO_COMPONENT(Mover)
    static void Declare(platform::Declaration<Mover>& declaration) {
        declaration.State("travelled", &Mover::travelled);
        declaration.Operation<&Mover::Nudge>("Nudge");
    }
    float travelled = 0.0f;

protected:
    void OnFrame() override { travelled += GetTime().DeltaTime(); }

private:
    // Private, yet callable by name, because Declare passes its pointer on from inside the class.
    void Nudge() { travelled += 1.0f; }
};

class Still : public platform::Script {
    PIMO_COMPONENT(Still)
    static void Declare(platform::Declaration<Still>&) {}
};

struct Fixture {
    explicit Fixture(int movers, int still) {
        options.settingsFile = std::filesystem::temp_directory_path() / "pimo-bench-settings.json";
        runtime = std::make_unique<platform::Runtime>(device.AsDevices(), options);
        for (int i = 0; i < movers; ++i) {
            runtime->CreateObject("mover").AddComponent<Mover>();
        }
        for (int i = 0; i < still; ++i) {
            runtime->CreateObject("still").AddComponent<Still>();
        }
        // Run before any timing, so that the work of the first frames after creation stays out of
        // the results.
        runtime->Frame();
        runtime->Frame();
    }
    // Must stay above the runtime, which is built from it: members are destroyed in reverse order,
    // so the runtime goes first.
    platform::HeadlessDevice device;
    platform::RuntimeOptions options;
    std::unique_ptr<platform::Runtime> runtime;
};

// The floor: a virtual call per object over a contiguous array of pointers.
struct Updatable {
    // The objects are deleted through pointers to this base, which is undefined without a virtual
    // destructor.
    virtual ~Updatable() = default;
    virtual void Update(float delta) = 0;
};
struct BareMover final : Updatable {
    float travelled = 0.0f;
    void Update(float delta) override { travelled += delta; }
};

void BareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        objects.push_back(std::make_unique<BareMover>());
    }
    for (auto _ : state) {
        for (auto& object : objects) {
            object->Update(1.0f / 60.0f);
        }
        // Treats the sums as read by someone, so the compiler cannot drop the additions.
        benchmark::ClobberMemory();
    }
    // Counts objects, not loops: 5 iterations over 1,000 objects are 5,000 items, which makes the
    // rates comparable across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BareLoop)->Arg(100)->Arg(1000)->Arg(10000);

void FrameWithOnFrameScripts(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        fixture.runtime->Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithOnFrameScripts)->Arg(100)->Arg(1000)->Arg(10000);

// Scripts without per-frame hooks should not show up in the frame's cost at all.
void FrameWithIdleScripts(benchmark::State& state) {
    Fixture fixture(0, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.runtime->Frame();
    }
}
// A hundredfold step in size: any cost per idle script would show as a gap between the two times.
BENCHMARK(FrameWithIdleScripts)->Arg(100)->Arg(10000);

void ObjectMessage(benchmark::State& state) {
    Fixture fixture(1, 0);
    platform::GameObject* target = fixture.runtime->FindObject("mover");
    for (auto _ : state) {
        // The name goes in as text each time, so any cost of turning it into a key is part of the
        // result.
        fixture.runtime->SendMessage(*target, "Nudge");
    }
}
BENCHMARK(ObjectMessage);

void NamedStateRead(benchmark::State& state) {
    Fixture fixture(1, 0);
    const Mover* mover = fixture.runtime->FindObject("mover")->GetComponent<Mover>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.runtime->ReadState(*mover, "travelled"));
    }
}
BENCHMARK(NamedStateRead);

}  // namespace

// Defines main, so this file cannot be linked into the same program as bench/main.cpp.
BENCHMARK_MAIN();
