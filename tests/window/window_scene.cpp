/*
 * Puts a runtime and a renderer on an SDL window so that tests can run frames and look at what is
 * drawn. The constructor goes step by step: window, picture files in a temporary folder, devices,
 * runtime, renderer. When the window or the renderer cannot be made, renderer_ stays null, so
 * callers ask Ready() before they run a frame.
 */
#include "tests/window/window_scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <vector>

#include "platform/runtime/runtime_host.h"

namespace platform::testing {

// The process id in the folder name keeps test processes that run at the same time apart.
WindowScene::WindowScene(Vector2 designSize, int windowWidth, int windowHeight, InputFrom input)
    : folder_(std::filesystem::temp_directory_path() / ("pimo-window-" + std::to_string(getpid()))),
      device_(1.0f / 60.0f, designSize) {
    std::filesystem::create_directories(folder_);
    WindowOptions options;
    options.designSize = designSize;
    options.width = windowWidth;
    options.height = windowHeight;
    options.vsync = false;
    window_ = SdlWindow::Open(options, error_);
    if (!window_) {
        return;
    }
    // 4 x 4 texels of 4 bytes, so a row is 16 bytes. The surface borrows this memory, so the
    // vector must outlive it.
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(white.data(), 4, 4, 32, 16, SDL_PIXELFORMAT_RGBA32);
    const std::filesystem::path png = folder_ / "white.png";
    IMG_SavePNG(surface, png.c_str());
    SDL_FreeSurface(surface);
    std::vector<uint8_t> marked = white;
    // A texel's index is row * 4 + column. Clearing its green and blue bytes leaves opaque red:
    // texel 5 clears bytes 21 and 22.
    for (const int texel : {0, 1, 4, 5}) {  // the top-left quarter, rows top first
        marked[texel * 4 + 1] = 0;
        marked[texel * 4 + 2] = 0;
    }
    surface = SDL_CreateRGBSurfaceWithFormatFrom(marked.data(), 4, 4, 32, 16, SDL_PIXELFORMAT_RGBA32);
    const std::filesystem::path markedPng = folder_ / "marked.png";
    IMG_SavePNG(surface, markedPng.c_str());
    SDL_FreeSurface(surface);

    Devices devices = device_.AsDevices();
    devices.window = window_.get();
    if (input == InputFrom::Sdl) {
        input_ = std::make_unique<SdlInput>(*window_);
        devices.input = input_.get();
        SDL_Event event;
        // SDL's queue belongs to the process: emptying it drops events from opening the window or
        // from an earlier scene.
        while (SDL_PollEvent(&event) != 0) {
        }
    }
    RuntimeOptions runtimeOptions;
    runtimeOptions.settingsFile = folder_ / "settings.json";
    runtime_ = std::make_unique<Runtime>(devices, runtimeOptions);
    white_ = runtime_->GetAssets().AddSprite("White");
    marked_ = runtime_->GetAssets().AddSprite("Marked");
    runtime_->GetShaders().Add("Custom/2D_Sprite_Shader");
    RendererSettings settings;
    settings.images["White"] = {png, {0.5f, 0.5f}, 4.0f};
    settings.images["Marked"] = {markedPng, {0.5f, 0.5f}, 4.0f};
    settings.background = Color::Black();
    renderer_ = SceneRenderer::Create(runtime_->GetLog(), std::move(settings), error_);
    if (renderer_) {
        // The hook uses renderer_ and window_ through this, so the destructor replaces it before
        // resetting them.
        RuntimeHost(*runtime_).BeforeSceneLoad(
            [this] { renderer_->KeepForFade(*runtime_, window_->PixelSize(), window_->PixelLetterbox()); });
    }
}

WindowScene::~WindowScene() {
    if (runtime_) {
        RuntimeHost(*runtime_).BeforeSceneLoad({});
    }
    // Users go before what they use: the runtime holds pointers to the input and the window.
    renderer_.reset();
    runtime_.reset();
    input_.reset();
    window_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

FramePixels WindowScene::Frame() {
    runtime_->Frame();
    const Vector2 size = window_->PixelSize();
    renderer_->Redraw();  // the pixels read must be this frame's
    renderer_->Draw(*runtime_, size, window_->PixelLetterbox());
    // Read before Present, as a swap may leave the back buffer undefined.
    FramePixels pixels = ReadFramePixels(static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
    window_->Present();
    return pixels;
}

bool WindowScene::PlayFrame() {
    runtime_->Frame();
    // Without Redraw the renderer may skip the frame, and the last picture stays up.
    const bool drew = renderer_->Draw(*runtime_, window_->PixelSize(), window_->PixelLetterbox());
    if (drew) {
        window_->Present();
    }
    return drew;
}

}  // namespace platform::testing
