// The renderer's own CPU for a frame of N moving sprites of one texture, against programs outside the
// engine that draw the same sprites. Needs a display (scripts/bench gives it a virtual one).
//
// "renderer CPU, N sprites": the scene renderer on the null GPU device, so the figure is the engine's own
// work (walking the scene, sorting, building the quads, the device calls) with no driver in it; against
// SDL2's own 2D renderer queueing the same sprites with SDL_RenderCopyExF, timed up to its flush (the
// flush walks SDL's queue into the GL driver, whose share is left out as ours is). The flush's own time is
// shown as a counter. "..., raw instanced GL" sets the same figure beside a hand-written instanced GL loop
// (instances written, one upload, one draw), the least any engine can do, for reading only: its figure is
// the writing of the instances, the loop's own work; the GL calls, the driver's, are shown as gl_us (up
// to the draw call) and flush_us.
// All figures are this thread's CPU time per frame.

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "bench/sdl_sprites.h"
#include "bench/suite.h"
#include "bench/window_engine.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/render/null/null_gpu_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kSpritePixels = 64;

using bench::ThreadNanoseconds;

// Where sprite `index` stands at `frame`, in world units: a grid that shifts a little every frame, so every
// sprite moves every frame.
float SpriteX(int index, int64_t frame) {
    return static_cast<float>(index % 100) * 0.1f - 5.0f + static_cast<float>(frame % 8) * 0.01f;
}
float SpriteY(int index) {
    return static_cast<float>(index / 100) * 0.05f - 5.0f;
}

void OnNullDevice(benchmark::State& state, int count) {
    bench::WindowEngine engine(state);  // the same engine as the GL cases; the window is not drawn in
    if (!engine.Opened()) {
        return;
    }
    platform::Runtime& runtime = engine.Runtime();
    platform::NullGpuDevice device;
    std::string error;
    auto renderer = platform::SceneRenderer::Create(device, runtime.GetLog(), {}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const platform::Sprite* sprite = runtime.GetAssets().AddSprite("Star");
    platform::GameObject& camera = runtime.CreateObject("Camera");
    camera.SetTag(
        "MainCamera");  // as a game's scene tags it, so the main camera is found among the active ones
    camera.AddComponent<platform::Camera>();
    std::vector<platform::GameObject*> objects;
    for (int index = 0; index < count; ++index) {
        platform::GameObject& object = runtime.CreateObject("Sprite");
        auto& spriteRenderer = object.AddComponent<platform::SpriteRenderer>();
        spriteRenderer.SetSprite(sprite);
        spriteRenderer.SetOrderInLayer(index % 7);
        objects.push_back(&object);
    }
    runtime.Frame();
    const platform::Vector2 size{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    const platform::Letterbox letterbox = platform::Letterbox::Fit(size, runtime.GetScreenSize());
    renderer->Draw(runtime, size, letterbox);  // textures made, buffers grown
    device.ClearCommands();
    double nanoseconds = 0.0;
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int index = 0; index < count; ++index) {
            objects[static_cast<size_t>(index)]->SetPosition({SpriteX(index, frame), SpriteY(index), 0.0f});
        }
        const double start = ThreadNanoseconds();
        renderer->Draw(runtime, size, letterbox);
        nanoseconds += ThreadNanoseconds() - start;
        device.ClearCommands();
    }
    const platform::BatchStats& stats = renderer->LastFrame();
    if (stats.quads != static_cast<uint32_t>(count)) {
        state.SkipWithError("the frame did not draw every sprite");
        return;
    }
    bench::SetMetric(state, nanoseconds / static_cast<double>(state.iterations()));
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["state_changes"] = stats.stateChanges;
    state.counters["quads"] = stats.quads;
}

// The same moving sprites, untinted and upright, through SDL_RenderCopyExF.
void WithSdlRenderer(benchmark::State& state, int count) {
    // World units to pixels as the engine's camera shows them: 5 units above and below the centre.
    constexpr float kScale = static_cast<float>(kHeight) / 10.0f;
    constexpr float kSide = static_cast<float>(kSpritePixels) / 100.0f * kScale;
    bench::SdlRendererFrames(
        state, count, kWidth, kHeight, kSpritePixels, [](int index, int64_t frame, bench::SdlSprite& sprite) {
            sprite.to = {kWidth * 0.5f + SpriteX(index, frame) * kScale - kSide * 0.5f,
                         kHeight * 0.5f - SpriteY(index) * kScale - kSide * 0.5f, kSide, kSide};
            sprite.angle = 0.0;
            sprite.r = sprite.g = sprite.b = sprite.a = 255;
        });
}

constexpr const char* kRawVertex = R"(#version 330 core
layout(location = 0) in vec4 a_rect;  // left, bottom, right, top
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_corner;
uniform vec4 u_transform;
out vec2 v_texcoord;
out vec4 v_color;
void main() {
    v_texcoord = a_corner;
    v_color = a_color;
    gl_Position = vec4(mix(a_rect.xy, a_rect.zw, a_corner) * u_transform.xy + u_transform.zw, 0.0, 1.0);
}
)";
constexpr const char* kRawFragment = R"(#version 330 core
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_texcoord) * v_color; }
)";

GLuint RawProgram() {
    const GLuint program = glCreateProgram();
    for (auto [type, source] :
         {std::pair{GL_VERTEX_SHADER, kRawVertex}, std::pair{GL_FRAGMENT_SHADER, kRawFragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0 ? program : 0;
}

// The floor: a game that keeps its sprites in an array in draw order, writes one instance each, uploads
// them and draws them with one instanced call.
void WithRawInstancedGl(benchmark::State& state, int count) {
    bench::WindowEngine engine(state);
    if (!engine.Opened()) {
        return;
    }
    const GLuint program = RawProgram();
    if (program == 0) {
        state.SkipWithError("the instanced program does not build");
        return;
    }
    struct Instance {
        float rect[4];
        uint8_t color[4];
    };
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(2, buffers);
    const float corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(1, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<uint32_t> pixels(kSpritePixels * kSpritePixels, 0xFFFFFFFFu);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpritePixels, kSpritePixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const GLint transform = glGetUniformLocation(program, "u_transform");
    std::vector<Instance> instances(static_cast<size_t>(count));
    const float half = static_cast<float>(kSpritePixels) / 100.0f * 0.5f;
    double nanoseconds = 0.0;
    double flushNanoseconds = 0.0;
    double writeNanoseconds = 0.0;
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const double start = ThreadNanoseconds();
        for (int index = 0; index < count; ++index) {
            const float x = SpriteX(index, frame);
            const float y = SpriteY(index);
            instances[static_cast<size_t>(index)] = {{x - half, y - half, x + half, y + half},
                                                     {255, 255, 255, 255}};
        }
        const double written = ThreadNanoseconds();
        writeNanoseconds += written - start;
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform4f(transform, 0.1125f, 0.2f, 0.0f, 0.0f);
        glBindVertexArray(vertexArray);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)),
                        instances.data());
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        const double drawn = ThreadNanoseconds();
        glFlush();  // submitted, not waited for
        flushNanoseconds += ThreadNanoseconds() - drawn;
        nanoseconds += drawn - start;
    }
    const auto frames = static_cast<double>(state.iterations());
    bench::SetMetric(state, writeNanoseconds / frames);
    state.counters["gl_us"] = (nanoseconds - writeNanoseconds) / frames / 1e3;
    state.counters["flush_us"] = flushNanoseconds / frames / 1e3;
    glDeleteTextures(1, &texture);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

const bool added = [] {
    for (const int count : {1000, 10000}) {
        const std::string sprites = count == 1000 ? "1k" : "10k";
        bench::Add({"renderer CPU, " + sprites + " sprites", "<= 1x", 1.0,
                    [count](benchmark::State& s) { WithSdlRenderer(s, count); },
                    [count](benchmark::State& s) { OnNullDevice(s, count); }});
        bench::Add({"renderer CPU, " + sprites + " sprites, raw instanced GL", "", 0.0,
                    [count](benchmark::State& s) { WithRawInstancedGl(s, count); },
                    [count](benchmark::State& s) { OnNullDevice(s, count); }});
    }
    return true;
}();

}  // namespace
