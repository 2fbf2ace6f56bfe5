// A whole frame of 1,000 animated sprites and about 2,000 live particles, the engine's frame and then its
// drawing, against the same sprites standing still with no particles. Needs a display; scripts/bench
// gives it a virtual one when there is none.
//
// Two lines. "drawn": the drawing goes to the null GPU device, which records each call and copies the
// vertices into memory of its own, as a driver copies them; no display is needed. The figure is the game's
// own work on this thread: its frame, walking the scene, laying out the UI, sorting, and building the batch
// from the poses and the particles. "drawn, GL": the same with the real calls into the display's GL, when
// there is a display, on this machine a software rasteriser whose own main-thread share (vertex
// processing, binning) no phone's GPU driver would charge; for reading only. Both figures are this
// thread's CPU per frame: the rasteriser's threads and waits for them are not in it.

#include <epoxy/gl.h>
#include <time.h>

#include <string>

#include "bench/animated_scene.h"
#include "bench/fixture.h"
#include "bench/suite.h"
#include "bench/window_engine.h"
#include "platform/render/null/null_gpu_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"

namespace {

double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Frames of the scene on `runtime`, each drawn by `renderer` into a drawable of `size`; `afterDraw` ends
// each draw as its device needs.
template <typename AfterDraw>
void Measure(benchmark::State& state, platform::Runtime& runtime, platform::SceneRenderer& renderer,
             platform::Vector2 size, bool animated, AfterDraw afterDraw) {
    bench::AnimatedScene scene(runtime, runtime.GetAssets().AddSprite("Star"), animated);
    scene.Settle(runtime);
    const platform::Letterbox letterbox = platform::Letterbox::Fit(size, runtime.GetScreenSize());
    renderer.Draw(runtime, size, letterbox);  // textures made, buffers grown: the steady frames follow
    afterDraw();
    double frameNanoseconds = 0.0;
    double drawNanoseconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        runtime.Frame();
        const double ran = ThreadNanoseconds();
        renderer.Draw(runtime, size, letterbox);
        afterDraw();
        drawNanoseconds += ThreadNanoseconds() - ran;
        frameNanoseconds += ran - start;
    }
    const uint32_t wantedQuads = bench::AnimatedScene::kSprites + (animated ? scene.LiveParticles() : 0);
    if (renderer.LastFrame().quads != wantedQuads) {
        state.SkipWithError("the frame did not draw every sprite and particle");
        return;
    }
    const auto frames = static_cast<double>(state.iterations());
    bench::SetMetric(state, (frameNanoseconds + drawNanoseconds) / frames);
    state.counters["frame_us"] = frameNanoseconds / frames / 1e3;
    state.counters["draw_us"] = drawNanoseconds / frames / 1e3;
    state.counters["quads"] = renderer.LastFrame().quads;
}

void FrameAndDrawOnNullDevice(benchmark::State& state, bool animated) {
    bench::Engine engine;
    platform::NullGpuDevice device;
    std::string error;
    auto renderer = platform::SceneRenderer::Create(device, engine->GetLog(), {}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Measure(state, *engine, *renderer, {270.0f, 480.0f}, animated, [&] { device.ClearCommands(); });
}

void FrameAndDrawOnGl(benchmark::State& state, bool animated) {
    bench::WindowEngine engine(state);
    if (!engine.Opened()) {
        return;
    }
    std::string error;
    auto renderer = platform::SceneRenderer::Create(engine.Runtime().GetLog(), {}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Measure(state, engine.Runtime(), *renderer, engine.Window().PixelSize(), animated,
            [] { glFlush(); });  // submitted, not waited for
}

const bool added = [] {
    bench::Add({"1k animated, 2k particles: drawn", "<= 1 ms", 0.0,
                [](benchmark::State& s) { FrameAndDrawOnNullDevice(s, false); },
                [](benchmark::State& s) { FrameAndDrawOnNullDevice(s, true); }, 1e6});
    bench::Add({"1k animated, 2k particles: drawn, GL", "", 0.0,
                [](benchmark::State& s) { FrameAndDrawOnGl(s, false); },
                [](benchmark::State& s) { FrameAndDrawOnGl(s, true); }});
    return true;
}();

}  // namespace
