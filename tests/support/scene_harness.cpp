/*
 * Gives a test its own engine runtime on a headless device, with a settings file in a folder no
 * other harness uses. The constructor goes through Restart, so the first run and later ones are
 * built alike, and the stepping methods advance whichever runtime is current.
 */
#include "tests/support/scene_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

namespace platform::testing {

namespace {
std::filesystem::path FreshFolder() {
    static std::atomic<int> counter{0};
    // Process id plus counter keeps apart both parallel test programs and several harnesses in one
    // test.
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                   ("pimo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
}  // namespace

SceneHarness::SceneHarness(float frameSeconds)
    : device_(frameSeconds), folder_(FreshFolder()), settingsFile_(folder_ / "settings.json") {
    Restart();
}

SceneHarness::~SceneHarness() {
    // The runtime goes before its folder does, and the error code keeps a failed removal from
    // throwing out of a destructor.
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void SceneHarness::Restart() {
    // Without this the new runtime would be built while the old one still held the same device.
    runtime_.reset();
    RuntimeOptions options;
    options.settingsFile = settingsFile_;
    runtime_ = std::make_unique<Runtime>(device_.AsDevices(), options);
}

void SceneHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        runtime_->Frame();
    }
}

bool SceneHarness::LoadSceneNow(std::string_view name) {
    return RuntimeHost(*runtime_).LoadSceneNow(name);
}

void SceneHarness::RunFor(float seconds) {
    // The small allowance absorbs rounding: three frames of 0.1 that sum to just under 0.3 still
    // end RunFor(0.3). The frame time must be above zero, or the loop never ends.
    const double end = runtime_->GetTime().UnscaledElapsed() + seconds - 1e-6;
    while (runtime_->GetTime().UnscaledElapsed() < end) {
        runtime_->Frame();
    }
}

}  // namespace platform::testing
