#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"

namespace platform::testing {

// A run of the real engine core on the headless device with a fixed frame time and its own stored
// settings file, so tests share nothing. Restart() is a new program run on the same settings file.
class SceneHarness {
public:
    explicit SceneHarness(float frameSeconds = 0.1f);
    ~SceneHarness();

    Runtime& runtime() { return *runtime_; }
    HeadlessDevice& device() { return device_; }
    Log& log() { return runtime_->GetLog(); }

    GameObject& Object(std::string name, GameObject* parent = nullptr) {
        return runtime_->CreateObject(std::move(name), parent);
    }

    // Objects made so far join the game (OnCreate, OnActivate) without running a frame.
    void Awaken() { runtime_->Awaken(); }
    void Frames(int count);
    // Loads the scene at once, as the runner starts a run; a script would ask with Runtime::LoadScene.
    bool LoadSceneNow(std::string_view name);
    // Runs whole frames until at least `seconds` of real time have passed.
    void RunFor(float seconds);

    // A new Runtime, as a new run of the program would make: class-wide state is fresh, stored settings
    // are read back from the same file.
    void Restart();
    const std::filesystem::path& SettingsFile() const { return settingsFile_; }

    std::vector<std::string> Infos() const { return runtime_->GetLog().Texts(LogLevel::Info); }
    std::vector<std::string> Warnings() const { return runtime_->GetLog().Texts(LogLevel::Warning); }

private:
    HeadlessDevice device_;
    std::filesystem::path folder_;
    std::filesystem::path settingsFile_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace platform::testing
