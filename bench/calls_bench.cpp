// Calls by name (object messages, named state reads, delayed calls) against their direct forms.

#include <vector>

#include "bench/fixture.h"
#include "bench/suite.h"
#include "platform/scripts/delayed_calls.h"
#include "platform/scripts/field_handle.h"
#include "platform/scripts/value.h"

namespace {

// Reaches the same members directly and through the names registered in Declare, and pairs the two
// forms to compare them. Each loop builds its own Target, an engine with one object, and makes its
// names and handles before timing starts, so the loop holds only the calls or reads. Receiver's
// travelled is both the value being read and the evidence that calls by name arrived.
class Receiver final : public platform::Script {
    PIMO_COMPONENT(Receiver)
    static void Declare(platform::Declaration<Receiver>& declaration) {
        declaration.State("travelled", &Receiver::travelled);
        declaration.Operation<&Receiver::Nudge>("Nudge");
    }
    float travelled = 0.0f;
    // Kept out of line so that the direct loop pays for real calls; inlined, it would shrink to a
    // few additions.
    [[gnu::noinline]] void Nudge() { travelled += 1.0f; }
};

// Components on the same object that do not take the message.
class Bystander final : public platform::Script {
    PIMO_COMPONENT(Bystander)
    static void Declare(platform::Declaration<Bystander>& declaration) {
        declaration.Field("weight", &Bystander::weight);
        // Registered under another name, so a message for "Nudge" meets components that do have an
        // operation, just not the one it wants.
        declaration.Operation<&Bystander::Other>("Other");
    }
    float weight = 1.0f;
    void Other() { weight += 1.0f; }
};

// An object of six components, two of which take "Nudge".
struct Target {
    Target() {
        platform::GameObject& object = engine->CreateObject("target");
        first = &object.AddComponent<Receiver>();
        for (int i = 0; i < 4; ++i) {
            object.AddComponent<Bystander>();
        }
        // Added after the four bystanders, so the two receivers are the first and the last of the
        // six components.
        second = &object.AddComponent<Receiver>();
        engine->Frame();
        // The local reference hides the member of the same name, hence this->.
        this->object = &object;
    }
    bench::Engine engine;
    platform::GameObject* object = nullptr;
    Receiver* first = nullptr;
    Receiver* second = nullptr;
};

void DirectCalls(benchmark::State& state) {
    Target target;
    Receiver* first = target.first;
    Receiver* second = target.second;
    for (auto _ : state) {
        // Makes the compiler treat both pointers as possibly changed on each pass, so it cannot
        // carry what it knows about the objects from one pass to the next.
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        first->Nudge();
        second->Nudge();
    }
}

void Message(benchmark::State& state) {
    Target target;
    const platform::Name nudge("Nudge");
    for (auto _ : state) {
        target.engine->SendMessage(*target.object, nudge);
    }
    // Looks at the last component, beyond the bystanders. The sum cannot come back to zero in a
    // long run: at 16,777,216 adding 1.0f no longer changes a float.
    if (target.second->travelled == 0.0f) {
        state.SkipWithError("the message reached nobody");
    }
}

void DirectRead(benchmark::State& state) {
    Target target;
    const Receiver* receiver = target.first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(receiver);
        benchmark::DoNotOptimize(receiver->travelled);
    }
}

// The read for callers that do not know the field's type: it makes a Value.
void NamedValueRead(benchmark::State& state) {
    Target target;
    const platform::Name travelled("travelled");
    for (auto _ : state) {
        std::optional<platform::Value> value = target.engine->ReadState(*target.first, travelled);
        benchmark::DoNotOptimize(value->Get<float>());
    }
}

void NamedRead(benchmark::State& state) {
    Target target;
    const platform::Name travelled("travelled");
    for (auto _ : state) {
        // The optional is read without a test, which relies on Receiver declaring "travelled" as a
        // float state.
        std::optional<float> value = target.engine->ReadState<float>(*target.first, travelled);
        benchmark::DoNotOptimize(*value);
    }
}

// A reader that found the field once, by its name, and reads it every frame through the handle.
void HandleRead(benchmark::State& state) {
    Target target;
    const auto travelled = platform::FieldHandle<float>::Of<Receiver>("travelled");
    for (auto _ : state) {
        std::optional<float> value = travelled.Read(*target.first);
        benchmark::DoNotOptimize(*value);
    }
}

void HandleValueRead(benchmark::State& state) {
    Target target;
    // Differs from HandleRead only in the type asked for, so the gap between the two is the cost
    // of going through a Value.
    const auto travelled = platform::FieldHandle<platform::Value>::Of<Receiver>("travelled");
    for (auto _ : state) {
        std::optional<platform::Value> value = travelled.Read(*target.first);
        benchmark::DoNotOptimize(value->Get<float>());
    }
}

// The direct form of a delayed call: the member to call, kept until its time, then called.
struct TypedCall {
    Receiver* owner;
    void (Receiver::*call)();
    double delay;
    double elapsed;
};

void TypedDelayedCall(benchmark::State& state) {
    Target target;
    std::vector<TypedCall> calls;
    // One call is held at a time and clear() keeps the capacity, so the loop does not allocate.
    calls.reserve(4);
    for (auto _ : state) {
        calls.push_back({target.first, &Receiver::Nudge, 0.0, 0.0});
        benchmark::DoNotOptimize(calls.data());
        for (TypedCall& call : calls) {
            call.elapsed += 1.0 / 60.0;
            // With a delay of 0 the call is due in the pass that stored it, since 1/60 >= 0.
            // Nothing is still waiting when the list is cleared.
            if (call.elapsed >= call.delay) {
                (call.owner->*call.call)();
            }
        }
        calls.clear();
    }
}

void DelayedCallByName(benchmark::State& state) {
    Target target;
    const platform::Name nudge("Nudge");
    platform::DelayedCalls& calls = target.engine->GetDelayedCalls();
    // Read once, as the loop runs no engine frame. Each Step is handed the number after it, as if
    // the call had been made one frame earlier.
    const uint64_t frame = target.engine->GetTime().FrameCount();
    for (auto _ : state) {
        target.first->Invoke(nudge, 0.0f);
        calls.Step(frame + 1, 1.0f / 60.0f);
    }
    if (target.first->travelled == 0.0f) {
        state.SkipWithError("the delayed call never ran");
    }
}

// The lambda runs while the program's statics are initialised, which registers the pairs before
// main. The limit stands twice in each entry, as text and as a number ("<= 5x" with 5.0), so
// change both together.
const bool added = [] {
    bench::Add({"message to 6 components (2 take it)", "<= 2x", 2.0, DirectCalls, Message});
    bench::Add({"named state read", "<= 5x", 5.0, DirectRead, NamedRead});
    bench::Add({"named state read, as a Value", "<= 5x", 5.0, DirectRead, NamedValueRead});
    bench::Add({"named state read, field handle", "<= 2x", 2.0, DirectRead, HandleRead});
    bench::Add({"named state read, Value, field handle", "<= 2x", 2.0, DirectRead, HandleValueRead});
    bench::Add({"delayed call by name", "<= 2x", 2.0, TypedDelayedCall, DelayedCallByName});
    return true;
}();

}  // namespace
