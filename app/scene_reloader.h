#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/scene_files/game_file.h"
#include "platform/scripts/kind_registry.h"

namespace platform {
class Runtime;
}

namespace pimo {

// Watches the scene files of a running game. When one changes on disk the whole game is checked again, as
// `pimo check` does: a good file replaces its scene's plan, and the active scene restarts from it at the
// runtime's next load step, in the same run (class-wide state and stored settings stay); a bad or
// half-written one changes nothing, and its problems are told. A file that is saved whole afterwards is
// seen then.
class SceneReloader {
public:
    // `folder`: the game's folder as the run opened it, which the files are read from again; null: opened
    // anew by the game file's name at each look.
    SceneReloader(std::filesystem::path gameFile, const platform::KindRegistry& kinds,
                  std::shared_ptr<platform::InstalledScenes> installed,
                  std::shared_ptr<const platform::GameFolder> folder = nullptr);

    // Looks at the files every `framesPerLook` calls (a look is a few file-system queries, so not every
    // frame); reloads or tells as above, writing what it did to `messages`.
    void Poll(platform::Runtime& runtime, std::ostream& messages);
    // Looks now. True when a scene's plan was replaced.
    bool LookNow(platform::Runtime& runtime, std::ostream& messages);

    void SetFramesPerLook(uint32_t frames) { framesPerLook_ = frames == 0 ? 1 : frames; }

private:
    struct Stamp {
        std::filesystem::file_time_type written{};
        uintmax_t size = 0;
        bool exists = false;
        bool operator==(const Stamp&) const = default;
    };
    struct WatchedFile {
        std::filesystem::path path;
        Stamp stamp;
    };
    static Stamp StampOf(const std::filesystem::path& path);

    std::filesystem::path gameFile_;
    const platform::KindRegistry& kinds_;
    std::shared_ptr<platform::InstalledScenes> installed_;
    std::shared_ptr<const platform::GameFolder> folder_;
    std::vector<WatchedFile> files_;  // one for each scene, by index
    uint32_t framesPerLook_ = 30;
    uint32_t sinceLook_ = 0;
};

}  // namespace pimo
