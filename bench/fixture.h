#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"

namespace bench {

// A run of the real engine core on the headless device, with stored settings in a file of its own.
struct Engine {
    explicit Engine(platform::RunMode mode = platform::RunMode::Playing) {
        options.mode = mode;
        options.settingsFile =
            std::filesystem::temp_directory_path() / ("pimo-bench-" + std::to_string(::getpid()) + ".json");
        runtime = std::make_unique<platform::Runtime>(device.AsDevices(), options);
    }
    ~Engine() {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove(options.settingsFile, ignored);
    }
    platform::Runtime& operator*() { return *runtime; }
    platform::Runtime* operator->() { return runtime.get(); }

    platform::HeadlessDevice device;
    platform::RuntimeOptions options;
    std::unique_ptr<platform::Runtime> runtime;
};

}  // namespace bench
