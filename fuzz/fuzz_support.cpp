/*
 * Gives the fuzz entry points their shared fixtures and their one way of failing. The kind
 * registry, the demo game and the scratch folder are each made on first use and kept for the rest
 * of the process, so a long run of inputs pays for them once. The checks all end in Require, which
 * aborts instead of returning a result, so a caller runs on only when the condition held.
 * PlayScene brings these together: it installs the demo game, adds the fuzzed plan as one more
 * scene and drives a headless device through a fixed script of input.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <variant>

#include "app/kinds.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/text/text_format.h"

namespace pimo::fuzz {

// Allocated once and never deleted, so no destructor runs at exit and a reference taken from here
// stays good to the very end of the process.
const platform::KindRegistry& Kinds() {
    static const platform::KindRegistry* kinds = [] {
        auto* registry = new platform::KindRegistry;
        RegisterGameKinds(*registry);
        return registry;
    }();
    return *kinds;
}

std::filesystem::path SourceFolder() {
    return PIMO_SOURCE_DIR;
}

const platform::GamePlan& DemoGame() {
    static const platform::GamePlan* game = [] {
        platform::GameFileResult result =
            platform::ReadGameFile(SourceFolder() / "games/pimo/game.json", Kinds());
        // The game is moved out of the result on the next line, so a failed read has to stop the
        // process here.
        Require(result.Ok(), "the demo game reads clean");
        return new platform::GamePlan(std::move(*result.game));
    }();
    return *game;
}

namespace {

// The process id in the name keeps fuzzers that run side by side out of each other's files.
std::filesystem::path MakeScratchFolder() {
    std::error_code error;
    // Being a directory is not enough: it must also be writable, or the system's temporary folder
    // is used. The error-code overload answers false for a missing path instead of throwing.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / ("pimo-fuzz-" + std::to_string(::getpid()));
    // An aborted process skips its exit handlers, so a folder from an earlier process with the
    // same id may still be here. Removing it first means the run starts with an empty one.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = MakeScratchFolder();
    // The static makes the registration happen once, however often this is called. It comes after
    // folder is constructed, and exit work runs in reverse order, so the handler still finds the
    // path alive.
    static const int removed = std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    });
    (void)removed;
    return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void Require(bool holds, std::string_view what) {
    if (!holds) {
        // A string_view need not end in a null character, so its length goes along as the
        // precision.
        std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

// The UTF-8 test comes first because the scan for 0xC2 below relies on it: in well-formed text
// that byte can only begin a two-byte character.
void RequirePrintable(std::string_view text, std::string_view what) {
    Require(platform::IsValidUtf8(text), what);
    for (const char character : text) {
        // Where char is signed, a byte such as 0xC3 would compare as -61 and fail the test against
        // 0x20, so accented letters would be refused.
        const auto byte = static_cast<unsigned char>(character);
        Require(character == '\n' || (byte >= 0x20 && byte != 0x7F), what);
    }
    // Nor the second set of control codes, U+0080 to U+009F.
    for (size_t at = text.find('\xc2'); at != std::string_view::npos; at = text.find('\xc2', at + 1)) {
        // U+0085 is written C2 85 and fails, while U+00A0, written C2 A0, is the first to pass.
        Require(at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) > 0x9F, what);
    }
}

void RequireProblemsPrintable(const std::vector<platform::Problem>& problems) {
    RequirePrintable(platform::FormatProblems(problems), "problem reports are printable text");
}

void PlayScene(const platform::ScenePlan& plan, int frames) {
    const std::filesystem::path settingsFile = ScratchFolder() / "scene-settings.json";
    std::error_code error;
    // Settings stored while an earlier input played would otherwise carry over, and the same input
    // could then play differently from run to run.
    std::filesystem::remove(settingsFile, error);
    platform::HeadlessDevice device(1.0f / 30.0f);
    platform::RuntimeOptions options;
    options.settingsFile = settingsFile;
    platform::Runtime runtime(device.AsDevices(), options);
    platform::InstallGame(DemoGame(), runtime);
    // The scene builder is kept by the runtime and holds this copy through the shared pointer, so
    // it does not depend on the caller's plan or on how often the builder itself is copied.
    auto shared = std::make_shared<const platform::ScenePlan>(plan);
    runtime.AddScene("Fuzzed",
                     [shared](platform::Runtime& target) { platform::BuildScene(*shared, target); });
    platform::RuntimeHost(runtime).LoadSceneNow("Fuzzed");
    const platform::Vector2 screen = device.GetScreenSize();
    // Frames count from 1 to match the script below, which needs at least 8 of them to reach the
    // release. A scene that asks to quit ends the play early.
    for (int frame = 1; frame <= frames && !runtime.QuitRequested(); ++frame) {
        // A tap in the middle, then a drag from a third of the way across to two thirds.
        if (frame == 2) {
            device.Tap({screen.x / 2.0f, screen.y / 2.0f});
        } else if (frame == 4) {
            device.MovePointer({screen.x / 3.0f, screen.y / 3.0f});
            device.PressPointer();
        } else if (frame > 4 && frame < 8) {
            // Frames 5, 6 and 7 put the pointer at 3/9, 4/9 and 5/9 of the width, at half height.
            // Frame 5 therefore moves it only vertically from where it was pressed, and frame 8
            // releases it where frame 7 left it.
            device.MovePointer({screen.x * static_cast<float>(frame - 2) / 9.0f, screen.y / 2.0f});
        } else if (frame == 8) {
            device.ReleasePointer();
        }
        runtime.Frame();
    }
}

namespace {

bool Finite(std::initializer_list<float> numbers) {
    return std::all_of(numbers.begin(), numbers.end(), [](float number) { return std::isfinite(number); });
}

// Lists are followed to any depth through the recursive call, and an empty list passes.
bool Finite(const platform::PlanValue& value) {
    if (const auto* list = std::get_if<platform::PlanValue::List>(&value.data)) {
        return std::all_of(list->begin(), list->end(),
                           [](const platform::PlanValue& item) { return Finite(item); });
    }
    const auto* plain = std::get_if<platform::Value>(&value.data);
    if (plain == nullptr) {
        return true;
    }
    if (const auto* number = plain->Get<float>()) {
        return Finite({*number});
    }
    if (const auto* vector = plain->Get<platform::Vector2>()) {
        return Finite({vector->x, vector->y});
    }
    if (const auto* position = plain->Get<platform::Vector3>()) {
        return Finite({position->x, position->y, position->z});
    }
    if (const auto* color = plain->Get<platform::Color>()) {
        return Finite({color->r, color->g, color->b, color->a});
    }
    // Any other type passes untested, so a new value type that carries floats needs its own branch
    // above.
    return true;
}

}  // namespace

void RequireFiniteFloats(const platform::ScenePlan& plan) {
    for (const platform::PlanObject& object : plan.objects) {
        Require(Finite({object.position.x, object.position.y, object.position.z, object.scale.x,
                        object.scale.y, object.rotation}),
                "an accepted object's position, scale and rotation are finite");
        for (const platform::PlanComponent& component : object.components) {
            for (const platform::PlanSetting& setting : component.settings) {
                Require(Finite(setting.value), "an accepted setting's floats are finite");
            }
        }
    }
}

void RequireFiniteFloats(const platform::GamePlan& game) {
    Require(Finite({game.designWidth, game.designHeight}), "an accepted design size is finite");
    for (const platform::GameSpriteImage& image : game.spriteImages) {
        Require(Finite({image.pivotX, image.pivotY, image.pixelsPerUnit}),
                "an accepted sprite's numbers are finite");
    }
    for (const platform::GameSoundClip& clip : game.soundClips) {
        Require(Finite({clip.lengthSeconds}), "an accepted sound clip's length is finite");
    }
    for (const platform::MotionClipPlan& clip : game.motion.clips) {
        Require(Finite({clip.clip.length}), "an accepted clip's length is finite");
        for (const platform::MotionTrackPlan& track : clip.tracks) {
            for (const platform::MotionKeyPlan& key : track.keys) {
                const platform::Keyframe& frame = key.key;
                // All four value slots are tested on each key, so a slot that a key does not use
                // must still hold a finite number.
                Require(Finite({frame.time, frame.value[0], frame.value[1], frame.value[2], frame.value[3]}),
                        "an accepted keyframe's time and values are finite");
            }
        }
    }
    for (const platform::GameScene& scene : game.scenes) {
        // Each scene must already hold its plan, as it does in the game that the game-file target
        // reads whole and passes here.
        RequireFiniteFloats(*scene.plan);
    }
}

}  // namespace pimo::fuzz
