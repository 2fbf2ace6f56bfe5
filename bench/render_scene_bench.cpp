// A whole frame of 1,000 animated sprites and about 2,000 live particles, the engine's frame and then its
// drawing, against SDL2's own 2D renderer queueing the same 3,000 quads (the sprites turned, sized and
// tinted, the particles tinted and fading) with SDL_RenderCopyExF, timed as bench/sdl_sprites.h says.
// Needs a display; scripts/bench gives it a virtual one when there is none.
//
// Two lines. "drawn": the drawing goes to the null GPU device, which records each call and keeps the
// quads in memory of its own, as a driver's buffer would; no display is needed. The figure is the game's
// own work on this thread: its frame, walking the scene, laying out the UI, sorting, and building the batch
// from the poses and the particles; its goal is on that figure alone. "drawn, GL": the same with the real
// calls into the display's GL, on this machine a software rasteriser whose own main-thread share (vertex
// processing, binning) no phone's GPU driver would charge; for reading only. Both figures are this
// thread's CPU per frame: the rasteriser's threads and waits for them are not in it.

#include <epoxy/gl.h>
#include <time.h>

#include <string>

#include "bench/animated_scene.h"
#include "bench/fixture.h"
#include "bench/sdl_sprites.h"
#include "bench/suite.h"
#include "bench/window_engine.h"
#include "platform/render/null/null_gpu_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"

namespace {

using bench::ThreadNanoseconds;

// The scene's 1,000 sprites and 2,000 particles as a game on SDL's renderer would hand them over: the
// sprites on their grid, each turning, swelling and tinted; the particles small, tinted and fading.
void WithSdlRenderer(benchmark::State& state) {
    constexpr int kWidth = 270;
    constexpr int kHeight = 480;
    constexpr int kSprites = bench::AnimatedScene::kSprites;
    constexpr float kScale = static_cast<float>(kHeight) / 12.0f;  // the scene's camera: 6 units each way
    bench::SdlRendererFrames(
        state, kSprites + static_cast<int>(bench::AnimatedScene::kLiveParticles), kWidth, kHeight, 64,
        [](int index, int64_t frame, bench::SdlSprite& sprite) {
            const float phase = static_cast<float>((frame + index) % 60) / 60.0f;
            if (index < kSprites) {
                const float side = 0.64f * kScale * (1.0f + 0.2f * phase);
                sprite.to = {
                    kWidth * 0.5f + (static_cast<float>(index % 40) * 0.2f - 4.0f) * kScale - side * 0.5f,
                    kHeight * 0.5f - (static_cast<float>(index / 40) * 0.4f - 5.0f) * kScale - side * 0.5f,
                    side, side};
                sprite.angle = 360.0 * phase;
                sprite.r = 255;
                sprite.g = static_cast<uint8_t>(255 - 76 * phase);
                sprite.b = static_cast<uint8_t>(255 - 150 * phase);
                sprite.a = static_cast<uint8_t>(255 - 50 * phase);
                return;
            }
            const float side = 0.2f * kScale * (1.0f - 0.75f * phase);
            sprite.to = {kWidth * 0.5f + static_cast<float>(index % 200) - 100.0f,
                         kHeight * 0.5f - static_cast<float>(index % 150) * phase, side, side};
            sprite.angle = 0.0;
            sprite.r = 255;
            sprite.g = static_cast<uint8_t>(230 - 100 * phase);
            sprite.b = static_cast<uint8_t>(76 - 25 * phase);
            sprite.a = static_cast<uint8_t>(255 * (1.0f - phase));
        });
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
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
    state.counters["state_changes"] = renderer.LastFrame().stateChanges;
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
    bench::Add({"1k animated, 2k particles: drawn", "<= 1 ms", 0.0, WithSdlRenderer,
                [](benchmark::State& s) { FrameAndDrawOnNullDevice(s, true); }, 1e6});
    bench::Add({"1k animated, 2k particles: drawn, GL", "", 0.0, WithSdlRenderer,
                [](benchmark::State& s) { FrameAndDrawOnGl(s, true); }});
    return true;
}();

}  // namespace
