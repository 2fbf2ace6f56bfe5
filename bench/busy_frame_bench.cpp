// A busy frame (500 scripts, 200 routines, 20 messages and a tap over a small stack of items) against an
// empty frame, as the median and the 99th percentile of single frames.

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/fixture.h"
#include "bench/suite.h"
#include "interactions/hidden_items/hidden_item.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"

namespace {

// Times single frames by hand and reports one percentile of them, where a loop average would hide
// the slow ones. Busyness fills an engine with scripts, a message sender, routines, a camera and a
// stack of items, and Frames runs the same loop with or without it. In a busy pass the touch is
// set first, one Frame runs between two clock reads, and then the tapped item is checked and put
// back. Only Frame lies between the clock reads, so the upkeep around it is not counted.
class Busy final : public platform::Script {
    PIMO_COMPONENT(Busy)
    static void Declare(platform::Declaration<Busy>& declaration) {
        declaration.Operation<&Busy::Ping>("Ping");
    }
    float travelled = 0.0f;
    int pings = 0;
    void Ping() { ++pings; }

protected:
    void OnFrame() override { travelled += GetTime().DeltaTime(); }
};

// Sends the frame's messages to one target.
class Sender final : public platform::Script {
    PIMO_COMPONENT(Sender)
    static void Declare(platform::Declaration<Sender>& declaration) {
        declaration.Field("target", &Sender::target);
    }
    platform::Ref<platform::GameObject> target;

protected:
    void OnFrame() override {
        static const platform::Name ping("Ping");
        if (platform::GameObject* object = target.Get()) {
            for (int i = 0; i < 20; ++i) {
                GetRuntime().SendMessage(*object, ping);
            }
        }
    }
};

// Has no end of its own: each resumption adds one to steps and waits for the next frame. The
// coroutine keeps the reference, so steps must outlive every resumption.
platform::Routine EveryFrame(int& steps) {
    while (true) {
        ++steps;
        co_await platform::NextFrame{};
    }
}

struct Busyness {
    explicit Busyness(bench::Engine& engine) {
        engine.device.SetScreenSize({1080, 1920});
        platform::GameObject& camera = engine->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
        for (int i = 0; i < 500; ++i) {
            scripts.push_back(&engine->CreateObject("busy").AddComponent<Busy>());
        }
        engine->CreateObject("sender").AddComponent<Sender>().target = &scripts.front()->Object();
        // The items sit 0.01 apart, from 0 to 0.15, so they overlap under one tap. The order in
        // layer rises with i, which makes items.back() the topmost, as Frames expects.
        for (int i = 0; i < 16; ++i) {
            platform::GameObject& object = engine->CreateObject("item");
            object.SetPosition({0.01f * static_cast<float>(i), 0.0f, 0.0f});
            object.AddComponent<platform::BoxCollider2D>();
            object.AddComponent<platform::SpriteRenderer>().SetOrderInLayer(i);
            items.push_back(&object.AddComponent<HiddenItem>());
        }
        engine->Frame();
        for (int i = 0; i < 200; ++i) {
            scripts[static_cast<size_t>(i)]->StartRoutine(EveryFrame(steps));
        }
    }
    std::vector<Busy*> scripts;
    std::vector<HiddenItem*> items;
    int steps = 0;
};

void Frames(benchmark::State& state, bool busy, double percentile) {
    bench::Engine engine;
    std::unique_ptr<Busyness> busyness = busy ? std::make_unique<Busyness>(engine) : nullptr;
    engine->Frame();
    std::vector<float> nanoseconds;
    nanoseconds.reserve(static_cast<size_t>(state.max_iterations));
    // Half of each side of the 1080 by 1920 screen, so the tap lands in its centre.
    const platform::Touch touch{0, platform::TouchPhase::Began, {540.0f, 960.0f}};
    for (auto _ : state) {
        if (busyness) {
            engine.device.SetTouches({touch});
        }
        const auto start = std::chrono::steady_clock::now();
        engine->Frame();
        const auto end = std::chrono::steady_clock::now();
        nanoseconds.push_back(std::chrono::duration<float, std::nano>(end - start).count());
        if (busyness) {
            HiddenItem& top = *busyness->items.back();
            // A tap that lands leaves the topmost item inactive. It has to be active again before
            // the next pass, or this check would succeed without a hit.
            if (top.Object().ActiveSelf()) {
                state.SkipWithError("the tap did not find the topmost item");
                break;
            }
            top.ResetItem();
            engine->GetLog().ClearLines();
        }
    }
    // With no samples, size() - 1 would wrap round to a huge unsigned number.
    if (nanoseconds.empty()) {
        return;
    }
    // The cast rounds down: of 1,000 samples, 0.5 gives rank 499 and 0.99 gives rank 989. Only
    // that rank has to be in its sorted place, so nth_element does without a full sort.
    const auto rank = static_cast<size_t>(percentile * static_cast<double>(nanoseconds.size() - 1));
    std::nth_element(nanoseconds.begin(), nanoseconds.begin() + static_cast<std::ptrdiff_t>(rank),
                     nanoseconds.end());
    bench::SetMetric(state, nanoseconds[rank]);
}

const bool added = [] {
    bench::Add({"busy frame, median", "", 0.0, [](benchmark::State& s) { Frames(s, false, 0.5); },
                [](benchmark::State& s) { Frames(s, true, 0.5); }});
    bench::Add({"busy frame, 99th percentile", "", 0.0, [](benchmark::State& s) { Frames(s, false, 0.99); },
                [](benchmark::State& s) { Frames(s, true, 0.99); }});
    return true;
}();

}  // namespace
