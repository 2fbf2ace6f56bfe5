// One frame of a headless run, a script of this project's own on a scene object with a collider: the
// installed engine links, and a tap on the collider reaches the script.
#include <filesystem>
#include <iostream>

#include "platform/devices/headless/headless_device.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/scripts/kind_registry.h"
#include "platform/scripts/script.h"

namespace {

// A press that the runtime delivers to the object owning this script is the one thing in this
// program that changes the count, so reading it after a frame tells how many presses arrived.
class TapCounter final : public platform::Script {
    PIMO_COMPONENT(TapCounter)
    static void Declare(platform::Declaration<TapCounter>& declaration) {
        declaration.Field("taps", &TapCounter::taps);
    }

public:
    int taps = 0;

protected:
    void OnPointerPress() override { ++taps; }
};

}  // namespace

int main(int argc, char** argv) {
    // A wrong call returns 2, which keeps it apart from the 1 of a failed check below.
    if (argc != 2) {
        std::cerr << "usage: pimo_user <folder for the run's settings>\n";
        return 2;
    }
    platform::KindRegistry kinds;
    platform::RegisterBuiltInKinds(kinds);
    // The registry is not handed to the runtime below: this exercises registration alone, and the
    // script reaches its object through AddComponent.
    kinds.Add<TapCounter>();

    platform::HeadlessDevice device(1.0f / 60.0f, {100.0f, 100.0f});
    platform::RuntimeOptions options;
    options.settingsFile = std::filesystem::path(argv[1]) / "settings.json";
    platform::Runtime runtime(device.AsDevices(), options);
    platform::GameObject& camera = runtime.CreateObject("Main Camera");
    camera.AddComponent<platform::Camera>();
    platform::GameObject& piece = runtime.CreateObject("Piece");
    piece.AddComponent<platform::BoxCollider2D>();
    TapCounter& counter = piece.AddComponent<TapCounter>();

    // The tap must precede the one Frame call, as no later frame would deliver it.
    device.Tap({50.0f, 50.0f});
    runtime.Frame();
    std::cout << "frames " << runtime.GetTime().FrameCount() << ", kinds " << kinds.Kinds().size()
              << ", taps " << counter.taps << "\n";
    // Comparing with exactly 1 also fails a press delivered twice.
    return runtime.GetTime().FrameCount() == 1 && kinds.Find("TapCounter") != nullptr && counter.taps == 1
               ? 0
               : 1;
}
