// A whole frame of 1,000 animated sprites and about 2,000 live particles, the engine's frame and then its
// drawing, against the same sprites standing still with no particles. Needs a display; scripts/bench
// gives it a virtual one when there is none.
//
// Two lines. "drawn": the GL calls of the drawing are stubbed out (the vertex upload still copies into
// memory of its own), so the figure is the game's own work on this thread: its frame, walking the scene,
// laying out the UI, sorting, and building the batch from the poses and the particles. "drawn, GL": the
// same with the real calls into the display's GL, on this machine a software rasteriser whose own
// main-thread share (vertex processing, binning) no phone's GPU driver would charge; for reading only.
// Both figures are this thread's CPU per frame: the rasteriser's threads and waits for them are not in it.

#include <epoxy/gl.h>
#include <time.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/animated_scene.h"
#include "bench/suite.h"
#include "bench/window_engine.h"
#include "platform/render/quad_batch.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime.h"

namespace {

double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Puts a stand-in into one of libepoxy's entry points for as long as it lives.
template <typename Entry>
class Stand {
public:
    Stand(Entry& entry, Entry standIn) : entry_(entry), saved_(entry) { entry_ = standIn; }
    ~Stand() { entry_ = saved_; }
    Stand(const Stand&) = delete;
    Stand& operator=(const Stand&) = delete;

private:
    Entry& entry_;
    Entry saved_;
};

// Where the stubbed upload copies the vertices, as a driver copies them into its own memory.
std::vector<unsigned char>& UploadCopy() {
    static std::vector<unsigned char> copy(platform::QuadBatch::kMaxQuads * 4 * 32);
    return copy;
}

// The calls the renderer makes while drawing a frame, each doing nothing.
struct StubbedDrawing {
    Stand<decltype(epoxy_glDisable)> disable{epoxy_glDisable, +[](GLenum) {}};
    Stand<decltype(epoxy_glEnable)> enable{epoxy_glEnable, +[](GLenum) {}};
    Stand<decltype(epoxy_glViewport)> viewport{epoxy_glViewport, +[](GLint, GLint, GLsizei, GLsizei) {}};
    Stand<decltype(epoxy_glScissor)> scissor{epoxy_glScissor, +[](GLint, GLint, GLsizei, GLsizei) {}};
    Stand<decltype(epoxy_glClearColor)> clearColor{epoxy_glClearColor,
                                                   +[](GLfloat, GLfloat, GLfloat, GLfloat) {}};
    Stand<decltype(epoxy_glClear)> clear{epoxy_glClear, +[](GLbitfield) {}};
    Stand<decltype(epoxy_glUseProgram)> useProgram{epoxy_glUseProgram, +[](GLuint) {}};
    Stand<decltype(epoxy_glUniform4f)> uniform4f{epoxy_glUniform4f,
                                                 +[](GLint, GLfloat, GLfloat, GLfloat, GLfloat) {}};
    Stand<decltype(epoxy_glUniform1i)> uniform1i{epoxy_glUniform1i, +[](GLint, GLint) {}};
    Stand<decltype(epoxy_glBindVertexArray)> bindVertexArray{epoxy_glBindVertexArray, +[](GLuint) {}};
    Stand<decltype(epoxy_glBindBuffer)> bindBuffer{epoxy_glBindBuffer, +[](GLenum, GLuint) {}};
    Stand<decltype(epoxy_glBufferSubData)> bufferSubData{
        epoxy_glBufferSubData, +[](GLenum, GLintptr offset, GLsizeiptr size, const void* data) {
            std::vector<unsigned char>& copy = UploadCopy();
            const auto start = static_cast<size_t>(offset);
            const size_t length =
                std::min(static_cast<size_t>(size), copy.size() - std::min(start, copy.size()));
            std::memcpy(copy.data() + start, data, length);
        }};
    Stand<decltype(epoxy_glActiveTexture)> activeTexture{epoxy_glActiveTexture, +[](GLenum) {}};
    Stand<decltype(epoxy_glBindTexture)> bindTexture{epoxy_glBindTexture, +[](GLenum, GLuint) {}};
    Stand<decltype(epoxy_glBlendEquation)> blendEquation{epoxy_glBlendEquation, +[](GLenum) {}};
    Stand<decltype(epoxy_glBlendFunc)> blendFunc{epoxy_glBlendFunc, +[](GLenum, GLenum) {}};
    Stand<decltype(epoxy_glBlendBarrierKHR)> blendBarrier{epoxy_glBlendBarrierKHR, +[]() {}};
    Stand<decltype(epoxy_glDrawElements)> drawElements{epoxy_glDrawElements,
                                                       +[](GLenum, GLsizei, GLenum, const void*) {}};
    Stand<decltype(epoxy_glFlush)> flush{epoxy_glFlush, +[]() {}};
    // The copy of each drawn frame that a scene fade starts from: GPU work on a device.
    Stand<decltype(epoxy_glCopyTexSubImage2D)> copyTexSubImage{
        epoxy_glCopyTexSubImage2D, +[](GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei) {}};
};

void FrameAndDraw(benchmark::State& state, bool animated, bool stubbed) {
    bench::WindowEngine engine(state);
    if (!engine.Opened()) {
        return;
    }
    platform::Runtime& runtime = engine.Runtime();
    platform::SdlWindow* window = &engine.Window();
    std::string error;
    bench::AnimatedScene scene(runtime, runtime.GetAssets().AddSprite("Star"), animated);
    scene.Settle(runtime);
    auto renderer = platform::SceneRenderer::Create(runtime.GetLog(), {}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const platform::Vector2 size = window->PixelSize();
    const platform::Letterbox letterbox = window->PixelLetterbox();
    renderer->Draw(runtime, size, letterbox);  // textures made, buffers grown: the steady frames follow
    std::unique_ptr<StubbedDrawing> stubs = stubbed ? std::make_unique<StubbedDrawing>() : nullptr;
    double frameNanoseconds = 0.0;
    double drawNanoseconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        runtime.Frame();
        const double ran = ThreadNanoseconds();
        renderer->Draw(runtime, size, letterbox);
        glFlush();  // submitted, not waited for
        drawNanoseconds += ThreadNanoseconds() - ran;
        frameNanoseconds += ran - start;
    }
    stubs.reset();
    const uint32_t wantedQuads = bench::AnimatedScene::kSprites + (animated ? scene.LiveParticles() : 0);
    if (renderer->LastFrame().quads != wantedQuads) {
        state.SkipWithError("the frame did not draw every sprite and particle");
        return;
    }
    const auto frames = static_cast<double>(state.iterations());
    bench::SetMetric(state, (frameNanoseconds + drawNanoseconds) / frames);
    state.counters["frame_us"] = frameNanoseconds / frames / 1e3;
    state.counters["draw_us"] = drawNanoseconds / frames / 1e3;
    state.counters["quads"] = renderer->LastFrame().quads;
}

const bool added = [] {
    bench::Add({"1k animated, 2k particles: drawn", "<= 1 ms", 0.0,
                [](benchmark::State& s) { FrameAndDraw(s, false, true); },
                [](benchmark::State& s) { FrameAndDraw(s, true, true); }, 1e6});
    bench::Add({"1k animated, 2k particles: drawn, GL", "", 0.0,
                [](benchmark::State& s) { FrameAndDraw(s, false, false); },
                [](benchmark::State& s) { FrameAndDraw(s, true, false); }});
    return true;
}();

}  // namespace
