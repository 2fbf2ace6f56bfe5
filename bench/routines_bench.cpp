// Routines resumed by the scheduler against hand-written state machines stepped in a loop.

#include <chrono>
#include <string>
#include <vector>

#include "bench/fixture.h"
#include "bench/suite.h"
#include "platform/scripts/routine_scheduler.h"

namespace {

class Owner final : public platform::Script {
    PIMO_COMPONENT(Owner)
    static void Declare(platform::Declaration<Owner>& declaration) {
        declaration.Operation<&Owner::Count>("Count");
    }

public:
    // Methods of the script, as a game's routines are, so that their frames come from the run's pool.
    platform::Routine EveryFrame() {
        while (true) {
            ++steps;
            co_await platform::NextFrame{};
        }
    }
    platform::Routine Sleeper(platform::Clock clock) {
        while (true) {
            ++steps;
            co_await platform::WaitSeconds{clock, 1e9f};
        }
    }

    void Count() { ++steps; }
    int steps = 0;
};

// The floor for a routine: its place in the sequence and its clock, advanced by a switch.
struct StateMachine {
    int state = 0;
    int steps = 0;
    double elapsed = 0.0;
    double wait = 0.0;
    // With wait at 0 the machine stays in state 0 and counts on each step. With wait at 0.03 and a
    // delta of 1/60, two steps bring elapsed to 0.033, which returns it to state 0, and the step
    // after that counts.
    void Step(float delta) {
        switch (state) {
            case 0:
                ++steps;
                if (wait > 0.0) {
                    state = 1;
                }
                break;
            case 1:
                elapsed += delta;
                if (elapsed >= wait) {
                    elapsed = 0.0;
                    state = 0;
                }
                break;
        }
    }
};

void Machines(benchmark::State& state, int count, double wait) {
    std::vector<StateMachine> machines(static_cast<size_t>(count));
    for (StateMachine& machine : machines) {
        machine.wait = wait;
        // Waiting machines begin already asleep, so the timed loop measures only the clock branch.
        machine.state = wait > 0.0 ? 1 : 0;
    }
    for (auto _ : state) {
        for (StateMachine& machine : machines) {
            machine.Step(1.0f / 60.0f);
        }
        // Makes the compiler treat the counters as observed, so the stepping cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
}

// The least any routine costs: the same coroutines of the same scripts resumed in a plain loop, with no
// scheduler to say which are due. Beside the state machines it shows how much of the scheduler's ratio is
// the resume itself.
void BareResumes(benchmark::State& state, int count) {
    bench::Engine engine;
    std::vector<Owner*> owners;
    for (int i = 0; i < count; ++i) {
        owners.push_back(&engine->CreateObject("owner").AddComponent<Owner>());
    }
    engine->Frame();
    std::vector<platform::Routine::Handle> coroutines;
    for (Owner* owner : owners) {
        coroutines.push_back(owner->EveryFrame().Release());
    }
    for (auto _ : state) {
        for (platform::Routine::Handle coroutine : coroutines) {
            coroutine.resume();
        }
        benchmark::ClobberMemory();
    }
    for (platform::Routine::Handle coroutine : coroutines) {
        coroutine.destroy();
    }
    if (static_cast<benchmark::IterationCount>(owners.front()->steps) != state.iterations()) {
        state.SkipWithError("the coroutines did not resume once per pass");
    }
}

// The scheduler's step alone, as the frame runs it, for `count` routines of one script each.
void Routines(benchmark::State& state, int count, bool sleep, platform::Clock clock) {
    bench::Engine engine;
    std::vector<Owner*> owners;
    for (int i = 0; i < count; ++i) {
        owners.push_back(&engine->CreateObject("owner").AddComponent<Owner>());
    }
    engine->Frame();
    for (Owner* owner : owners) {
        owner->StartRoutine(sleep ? owner->Sleeper(clock) : owner->EveryFrame());
    }
    platform::RoutineScheduler& scheduler = engine->GetRoutines();
    uint64_t frame = engine->GetTime().FrameCount();
    for (auto _ : state) {
        scheduler.Step(++frame, 1.0f / 60.0f, 1.0f / 60.0f);
    }
    if (!sleep && owners.front()->steps < 2) {
        state.SkipWithError("the routines did not resume");
    }
}

// Tearing down `count` scripts, each with a sleeping routine and a delayed call still to come: the time per
// script, which must not grow with the number of scripts.
void Teardown(benchmark::State& state, int count) {
    bench::Engine engine;
    const platform::Name counted("Count");
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::GameObject& root = engine->CreateObject("crowd");
        std::vector<Owner*> owners;
        for (int i = 0; i < count; ++i) {
            platform::GameObject& object = engine->CreateObject("owner" + std::to_string(i), &root);
            owners.push_back(&object.AddComponent<Owner>());
        }
        engine->Frame();
        for (Owner* owner : owners) {
            owner->StartRoutine(owner->Sleeper(platform::Clock::Scaled));
            owner->Invoke(counted, 1e9f);
        }
        if (engine->GetRoutines().RunningCount() != static_cast<size_t>(count) ||
            engine->GetDelayedCalls().PendingCount() != static_cast<size_t>(count)) {
            state.SkipWithError("the routines or the delayed calls did not start");
            break;
        }
        engine->Destroy(root);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine->Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (engine->GetRoutines().RunningCount() != 0 || engine->GetDelayedCalls().PendingCount() != 0) {
            state.SkipWithError("the teardown left routines or delayed calls behind");
            break;
        }
    }
    bench::SetMetric(state, seconds * 1e9 / static_cast<double>(state.iterations()) / count);
}

const bool added = [] {
    bench::Add({"routines, 1k next frame", "<= 4x", 4.0, [](benchmark::State& s) { Machines(s, 1000, 0.0); },
                [](benchmark::State& s) { Routines(s, 1000, false, platform::Clock::Scaled); }});
    bench::Add({"routines, 1k next frame / bare resumes", "<= 1.5x", 1.5,
                [](benchmark::State& s) { BareResumes(s, 1000); },
                [](benchmark::State& s) { Routines(s, 1000, false, platform::Clock::Scaled); }});
    bench::Add({"routines, 1k bare resumes", "", 0.0, [](benchmark::State& s) { Machines(s, 1000, 0.0); },
                [](benchmark::State& s) { BareResumes(s, 1000); }});
    bench::Add({"routines, 1k asleep, scaled clock", "<= 1.5x", 1.5,
                [](benchmark::State& s) { Machines(s, 1000, 1e9); },
                [](benchmark::State& s) { Routines(s, 1000, true, platform::Clock::Scaled); }});
    bench::Add({"routines, 1k asleep, real clock", "<= 1.5x", 1.5,
                [](benchmark::State& s) { Machines(s, 1000, 1e9); },
                [](benchmark::State& s) { Routines(s, 1000, true, platform::Clock::Real); }});
    bench::Add({"scheduled teardown, 10k vs 1k", "<= 1.5x", 1.5,
                [](benchmark::State& s) { Teardown(s, 1000); },
                [](benchmark::State& s) { Teardown(s, 10000); }});
    return true;
}();

}  // namespace
