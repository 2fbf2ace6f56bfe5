/*
 * Draws pairs of overlapping white sprites through the real scene renderer and prints the pixel
 * each pair leaves. A white picture made in the page is tinted by the sprite colours, so no image
 * file is needed. The canvas opens first, then a runtime is built on headless devices with that
 * canvas as its window, then the renderer. Each case then adds its own two sprites, runs the
 * runtime, draws, reads the pixel back and destroys the sprites, while the camera, canvas and
 * renderer serve all cases.
 */
#include "app/web/blend_check.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <iostream>

#include "platform/devices/headless/headless_device.h"
#include "platform/devices/web/web_canvas.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"
#include "screen_effects/sprite_blending_mode.h"

namespace pimo {

namespace {

using CustomBlendModes::BlendModes;

// One printed line: the mode goes on the front sprite, and its enum number is what the line shows.
struct BlendCase {
    BlendModes mode;
    // Applied to the front sprite only; the back one keeps the opaque alpha of kBackground.
    float alpha;
};

// Each mode opaque and part-clear, and a fully clear texel where minimum, maximum and add must leave
// what lies behind.
constexpr BlendCase kCases[] = {
    {BlendModes::Opaque, 1.0f},
    {BlendModes::Add, 1.0f},
    {BlendModes::Multiply, 1.0f},
    {BlendModes::Screen, 1.0f},
    {BlendModes::Overlay, 1.0f},
    {BlendModes::Darken, 1.0f},
    {BlendModes::Lighten, 1.0f},
    {BlendModes::Subtract, 1.0f},
    {BlendModes::HardLightApproximation, 1.0f},
    {BlendModes::SoftLightApproximation, 1.0f},
    {BlendModes::Opaque, 0.6f},
    {BlendModes::Add, 0.6f},
    {BlendModes::Multiply, 0.6f},
    {BlendModes::Screen, 0.6f},
    {BlendModes::Overlay, 0.6f},
    {BlendModes::Darken, 0.6f},
    {BlendModes::Lighten, 0.6f},
    {BlendModes::Subtract, 0.6f},
    {BlendModes::HardLightApproximation, 0.6f},
    {BlendModes::SoftLightApproximation, 0.6f},
    {BlendModes::Darken, 0.0f},
    {BlendModes::Lighten, 0.0f},
    {BlendModes::Add, 0.0f},
};
// Both the key in Module.preloadedImages and the file given for the sprite's image, so the two
// must stay the same string.
constexpr const char* kBlendWhitePicture = "/check/white.png";
// As bytes this is about 64 128 191 (0.25 * 255 = 63.75), the result to expect where the front
// sprite leaves the background unchanged.
constexpr platform::Color kBackground{0.25f, 0.5f, 0.75f, 1.0f};
constexpr platform::Color kSource{0.8f, 0.4f, 0.1f, 1.0f};

}  // namespace

bool RunBlendCheck(const char* canvasSelector, std::string& problem) {
    // The white picture, as the page's loader leaves a decoded one.
    EM_ASM(
        {
            var white = document.createElement("canvas");
            white.width = 4;
            white.height = 4;
            var context = white.getContext("2d");
            context.fillStyle = "#fff";
            context.fillRect(0, 0, 4, 4);
            Module.preloadedImages = Module.preloadedImages || {};
            Module.preloadedImages[UTF8ToString($0)] = white;
        },
        kBlendWhitePicture);
    const platform::Vector2 design{64.0f, 64.0f};
    // Declared before the runtime and renderer, so it is destroyed after them; the runtime's
    // devices point at it.
    platform::WebCanvas canvas;
    if (!canvas.Open(canvasSelector, design, problem)) {
        return false;
    }
    canvas.Measure();
    platform::HeadlessDevice device(1.0f / 60.0f, design);
    platform::Devices devices = device.AsDevices();
    devices.window = &canvas;
    platform::RuntimeOptions options;
    options.settingsFile = "/tmp/blend-check-settings.json";  // never kept: the check stores nothing
    platform::Runtime runtime(devices, options);
    platform::ConsoleLogSink printer(std::cout);
    runtime.GetLog().AddSink(&printer);
    const platform::Sprite* white = runtime.GetAssets().AddSprite("White");
    runtime.GetShaders().Add("Custom/2D_Sprite_Shader");
    platform::RendererSettings settings;
    // The key matches the name given to AddSprite. Four pixels at 4 pixels per unit make a sprite
    // one world unit wide, which the camera below is sized to.
    settings.images["White"] = {kBlendWhitePicture, {0.5f, 0.5f}, 4.0f};
    settings.background = platform::Color::Black();
    auto renderer = platform::SceneRenderer::Create(runtime.GetLog(), std::move(settings), problem);
    if (!renderer) {
        return false;
    }
    platform::GameObject& camera = runtime.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>().SetOrthographicSize(0.5f);  // one world unit fills the design

    std::cout << "blend check: advanced blending " << (renderer->HasAdvancedBlending() ? "yes" : "no")
              << "\n";
    const platform::Vector2 size = canvas.PixelSize();
    // Whole pixels: a width of 65 gives 32. At the centre it makes no difference that GL counts
    // rows from the bottom.
    const auto centreX = static_cast<GLint>(size.x / 2.0f);
    const auto centreY = static_cast<GLint>(size.y / 2.0f);
    for (const BlendCase& blend : kCases) {
        platform::GameObject& back = runtime.CreateObject("Back");
        auto& backRenderer = back.AddComponent<platform::SpriteRenderer>();
        backRenderer.SetSprite(white);
        backRenderer.SetColor(kBackground);
        platform::GameObject& front = runtime.CreateObject("Front");
        auto& frontRenderer = front.AddComponent<platform::SpriteRenderer>();
        frontRenderer.SetSprite(white);
        frontRenderer.SetColor({kSource.r, kSource.g, kSource.b, blend.alpha});
        // Both sprites lie at the same place, so the order is what puts this one on top, blending
        // with the other.
        frontRenderer.SetOrderInLayer(1);
        front.AddComponent<CustomBlendModes::SpriteBlendingMode>().blendMode = blend.mode;
        runtime.Frame();  // the mode is written on the first frame
        runtime.Frame();
        renderer->Draw(runtime, size, canvas.PixelLetterbox());
        uint8_t rgba[4] = {};
        // Read straight after the draw, without returning to the browser, which may clear a WebGL
        // canvas's buffer once it has shown it.
        glReadPixels(centreX, centreY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Without this pair of calls, the sprites of earlier cases would still be in the scene for
        // the next one.
        runtime.Destroy(back);
        runtime.Destroy(front);
        std::cout << platform::FormatText("blend mode {0} alpha {1}: {2} {3} {4}",
                                          static_cast<int>(blend.mode), blend.alpha, int{rgba[0]},
                                          int{rgba[1]}, int{rgba[2]})
                  << "\n";
    }
    std::cout << "blend check done" << std::endl;
    // True means every case was drawn and printed, not that the colours are right: nothing is
    // compared here.
    return true;
}

}  // namespace pimo
