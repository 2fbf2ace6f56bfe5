// The game-file reader: any game file, with the demo games' scene files beside it, gives a game or
// printable problems; a game it accepts installs and plays its first scene for some frames. Read scene by
// scene, as a run reads it, a game accepted whole is accepted too, and each scene either loads or is refused
// with the scene in play left as it was.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"

namespace {

// Both demo games' scene folders, copied (the reader refuses a scene reached through a link).
const std::filesystem::path& GameFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path games = pimo::fuzz::ScratchFolder() / "game";
        std::filesystem::create_directories(games / "scenes");
        for (const char* game : {"pimo", "tour"}) {
            std::filesystem::copy(
                pimo::fuzz::SourceFolder() / "games" / game / "scenes", games / "scenes",
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        }
        return games;
    }();
    return folder;
}

void LoadSceneByScene(const std::filesystem::path& file, bool goodWhole) {
    using namespace pimo::fuzz;
    const platform::GameFileResult game =
        platform::ReadGameFile(file, Kinds(), nullptr, platform::SceneReading::OnLoad);
    RequireProblemsPrintable(game.problems);
    Require(!goodWhole || game.Ok(), "a game accepted whole is accepted scene by scene");
    if (!game.Ok()) {
        return;
    }
    platform::HeadlessDevice device;
    platform::RuntimeOptions options;
    options.settingsFile = ScratchFolder() / "game-scene-by-scene-settings.json";
    std::error_code error;
    std::filesystem::remove(options.settingsFile, error);
    platform::Runtime runtime(device.AsDevices(), options);
    platform::InstallGame(*game.game, runtime);
    for (size_t index = 0; index < game.game->scenes.size() && index < 4; ++index) {
        const std::string before = runtime.ActiveSceneName();
        const std::string& name = game.game->scenes[index].name;
        platform::RuntimeHost(runtime).LoadSceneNow(name);
        Require(runtime.ActiveSceneName() == name || runtime.ActiveSceneName() == before,
                "a scene loads, or the one in play stays");
        runtime.Frame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    const std::filesystem::path file = GameFolder() / "game.json";
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const platform::GameFileResult result = platform::ReadGameFile(file, Kinds());
    Require(result.Ok() == result.problems.empty(), "a game, or else problems");
    RequireProblemsPrintable(result.problems);
    LoadSceneByScene(file, result.Ok());
    if (!result.Ok()) {
        return 0;
    }
    Require(!result.game->scenes.empty(), "an accepted game has a scene");
    RequireFiniteFloats(*result.game);
    platform::HeadlessDevice device;
    platform::RuntimeOptions options;
    options.settingsFile = ScratchFolder() / "game-settings.json";
    std::error_code error;
    std::filesystem::remove(options.settingsFile, error);
    platform::Runtime runtime(device.AsDevices(), options);
    platform::InstallGame(*result.game, runtime);
    platform::RuntimeHost(runtime).LoadSceneNow(result.game->scenes.front().name);
    for (int frame = 0; frame < 4 && !runtime.QuitRequested(); ++frame) {
        runtime.Frame();
    }
    return 0;
}
