#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl/sdl_input.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/runtime.h"

namespace platform::testing {

// A real window and renderer on the real core: the headless device gives fixed frame time, sound and
// links, the SDL window the screen. `white` names a sprite whose picture is an opaque white 4 x 4 PNG, one
// world unit across, so a sprite's colour is what it draws; `marked` is the same picture with its top-left
// quarter red, so a picture turned or mirrored shows which way.
class WindowScene {
public:
    // Where the run's input comes from: the headless device's script, or SDL's event queue.
    enum class InputFrom { Headless, Sdl };
    WindowScene(Vector2 designSize, int windowWidth, int windowHeight, InputFrom input = InputFrom::Headless);
    ~WindowScene();

    bool Ready() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    Runtime& runtime() { return *runtime_; }
    SdlWindow& window() { return *window_; }
    SceneRenderer& renderer() { return *renderer_; }
    const Sprite* White() { return white_; }
    const Sprite* Marked() { return marked_; }
    HeadlessDevice& device() { return device_; }

    GameObject& Object(std::string name, GameObject* parent = nullptr) {
        return runtime_->CreateObject(std::move(name), parent);
    }
    // Runs a frame, draws it whatever it shows and reads it back.
    FramePixels Frame();
    // Runs a frame and draws it as `pimo play` does: presented only when the renderer drew. True if it drew.
    bool PlayFrame();

private:
    std::filesystem::path folder_;
    HeadlessDevice device_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SceneRenderer> renderer_;
    const Sprite* white_ = nullptr;
    const Sprite* marked_ = nullptr;
    std::string error_;
};

}  // namespace platform::testing
