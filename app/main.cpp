// The headless runner: plays the game's scenes on the null device at a fixed frame time and prints what
// happens. Until authored content exists it plays a small built-in tour of the engine core.

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime.h"
#include "platform/text_format.h"

namespace {

// Counts the runs of the program in stored settings, waits in scaled time, then moves on to the next scene.
class TourGuide : public platform::Script {
    PIMO_COMPONENT(TourGuide)
    static void Declare(platform::Declaration<TourGuide>& declaration) {
        declaration.Field("nextScene", &TourGuide::nextScene);
        declaration.Field("stay", &TourGuide::stay).Range(0.0f, 60.0f);
        declaration.Operation<&TourGuide::Announce>("Announce");
    }

    std::string nextScene;
    float stay = 1.0f;  // seconds of scaled time in the scene

protected:
    void OnFirstFrame() override {
        platform::StoredSettings& settings = GetRuntime().GetSettings();
        const int32_t visits = settings.GetInt("tourVisits") + 1;
        settings.SetInt("tourVisits", visits);
        GetLog().Info(platform::FormatText("Scene {0} (index {1}), visit {2}", GetRuntime().ActiveSceneName(),
                                           GetRuntime().ActiveSceneIndex(), visits));
        StartRoutine(Stay());
        Invoke("Announce", stay / 2.0f);
    }

private:
    platform::Routine Stay() {
        co_await platform::WaitSeconds{platform::Clock::Scaled, stay};
        GetRuntime().GetGameEvents().Send("TourStepDone");
        if (nextScene.empty()) {
            GetRuntime().Quit();
        } else {
            GetRuntime().LoadScene(nextScene);
        }
    }
    void Announce() {
        GetLog().Info(platform::FormatText("Halfway through {0}", GetRuntime().ActiveSceneName()));
    }
};

void BuildTourScene(platform::Runtime& runtime, std::string next, float stay) {
    TourGuide& guide = runtime.CreateObject("Guide").AddComponent<TourGuide>();
    guide.nextScene = std::move(next);
    guide.stay = stay;
}

}  // namespace

int main(int argc, char** argv) {
    int maxFrames = 600;
    if (argc > 1) {
        maxFrames = std::atoi(argv[1]);
    }
    platform::HeadlessDevice device(0.1f);
    platform::Runtime runtime(device.AsDevices());
    platform::ConsoleLogSink console(std::cout);
    runtime.GetLog().AddSink(&console);
    runtime.GetGameEvents().Sent().Subscribe(
        {&runtime, 1}, [&](std::string_view event) { std::cout << "[event] " << event << "\n"; });

    runtime.AddScene("PimoStartMenu", [](platform::Runtime& r) { BuildTourScene(r, "Playground", 0.5f); });
    runtime.AddScene("Playground", [](platform::Runtime& r) { BuildTourScene(r, "", 1.0f); });
    runtime.LoadSceneNow("PimoStartMenu");

    int frames = 0;
    while (!runtime.QuitRequested() && frames < maxFrames) {
        runtime.Frame();
        ++frames;
    }
    std::cout << platform::FormatText("Ran {0} frames, {1} s of game time", frames,
                                      static_cast<float>(runtime.GetTime().Elapsed()))
              << "\n";
    return 0;
}
