#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"

namespace bench {

// The engine core on the headless devices with a real window to draw in, for the drawing benchmarks.
// A display that cannot be opened skips the case with SDL's word for why.
class WindowEngine {
public:
    explicit WindowEngine(benchmark::State& state) {
        platform::WindowOptions windowOptions;
        windowOptions.width = 270;
        windowOptions.height = 480;
        windowOptions.vsync = false;
        std::string error;
        window_ = platform::SdlWindow::Open(windowOptions, error);
        if (!window_) {
            state.SkipWithError(error.c_str());
            return;
        }
        platform::Devices devices = device_.AsDevices();
        devices.window = window_.get();
        platform::RuntimeOptions options;
        options.settingsFile = std::filesystem::temp_directory_path() / "pimo-render-bench-settings.json";
        runtime_ = std::make_unique<platform::Runtime>(devices, options);
    }

    bool Opened() const { return runtime_ != nullptr; }
    platform::Runtime& Runtime() { return *runtime_; }
    platform::SdlWindow& Window() { return *window_; }

private:
    std::unique_ptr<platform::SdlWindow> window_;
    platform::HeadlessDevice device_;
    std::unique_ptr<platform::Runtime> runtime_;  // last: it holds the devices above
};

}  // namespace bench
