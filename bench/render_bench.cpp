// CPU time to build and submit one frame of N sprites of one texture, with the draw calls it took. Needs
// a display: xvfb-run -a build/release/bench/pimo_render_bench. The goal: flat cost per sprite, and draw
// calls that do not grow with N. The table after it (render_scene_bench.cpp) is the suite's.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "bench/window_engine.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"

namespace {

void BM_DrawSprites(benchmark::State& state) {
    bench::WindowEngine engine(state);
    if (!engine.Opened()) {
        return;
    }
    platform::Runtime& runtime = engine.Runtime();
    platform::SdlWindow* window = &engine.Window();
    std::string error;
    const platform::Sprite* sprite = runtime.GetAssets().AddSprite("Star");  // one texture: the placeholder
    platform::GameObject& camera = runtime.CreateObject("Camera");
    camera.SetTag(
        "MainCamera");  // as a game's scene tags it, so the main camera is found among the active ones
    camera.AddComponent<platform::Camera>();
    const auto count = static_cast<int>(state.range(0));
    for (int index = 0; index < count; ++index) {
        platform::GameObject& object = runtime.CreateObject("Sprite");
        object.SetPosition({static_cast<float>(index % 100) * 0.1f - 5.0f,
                            static_cast<float>(index / 100) * 0.05f - 5.0f, 0.0f});
        auto& renderer = object.AddComponent<platform::SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetOrderInLayer(index % 7);
    }
    auto renderer = platform::SceneRenderer::Create(runtime.GetLog(), {}, error);
    runtime.Frame();
    const platform::Vector2 size = window->PixelSize();
    for (auto _ : state) {
        renderer->Draw(runtime, size, window->PixelLetterbox());
        glFlush();  // submitted, not waited for: the CPU's side of the frame
    }
    state.counters["draw_calls"] = renderer->LastFrame().drawCalls;
    state.counters["quads"] = renderer->LastFrame().quads;
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DrawSprites)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
