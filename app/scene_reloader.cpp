/*
 * Polls the files of the installed scenes for changes on disk and swaps fresh plans into the
 * shared scene list. The constructor takes a first stamp of each file; Poll counts calls and hands
 * over to LookNow, which compares stamps, reads the whole game again and copies over the plans of
 * the changed scenes. The file list and the installed scenes are matched by index, so scenes must
 * not be added, removed or reordered while this object lives.
 */
#include "app/scene_reloader.h"

#include <ostream>
#include <string>

#include "platform/files/problem.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/json_document.h"

namespace pimo {

SceneReloader::SceneReloader(std::filesystem::path gameFile, const platform::KindRegistry& kinds,
                             std::shared_ptr<platform::InstalledScenes> installed,
                             std::shared_ptr<const platform::GameFolder> folder)
    : gameFile_(std::move(gameFile)),
      kinds_(kinds),
      installed_(std::move(installed)),
      folder_(std::move(folder)) {
    // The stamps taken here are the baseline: a file counts as changed only if it differs from its
    // state at construction.
    for (const platform::GameScene& scene : installed_->scenes) {
        std::filesystem::path path(scene.file);
        const Stamp stamp = StampOf(path);
        files_.push_back({std::move(path), stamp});
    }
}

// Uses the error_code overloads, so a missing file gives a stamp with `exists` false instead of an
// exception. Deleting a file and putting it back are therefore both seen as changes.
SceneReloader::Stamp SceneReloader::StampOf(const std::filesystem::path& path) {
    Stamp stamp;
    std::error_code error;
    stamp.written = std::filesystem::last_write_time(path, error);
    if (error) {
        return stamp;
    }
    stamp.size = std::filesystem::file_size(path, error);
    stamp.exists = !error;
    return stamp;
}

void SceneReloader::Poll(platform::Runtime& runtime, std::ostream& messages) {
    // With 30 frames a look, calls 1 to 29 return here and call 30 looks and starts the count
    // again.
    if (++sinceLook_ < framesPerLook_) {
        return;
    }
    sinceLook_ = 0;
    LookNow(runtime, messages);
}

bool SceneReloader::LookNow(platform::Runtime& runtime, std::ostream& messages) {
    std::vector<size_t> changed;
    for (size_t index = 0; index < files_.size(); ++index) {
        const Stamp stamp = StampOf(files_[index].path);
        if (!(stamp == files_[index].stamp)) {
            files_[index].stamp = stamp;  // told once; the next save is a change again
            changed.push_back(index);
        }
    }
    if (changed.empty()) {
        return false;
    }
    std::string names;
    for (size_t index : changed) {
        names += (names.empty() ? "" : ", ") + files_[index].path.generic_string();
    }
    // Reads from disk into a separate result, so the installed scenes stay untouched until the
    // whole game has proved good.
    platform::GameFileResult game = platform::ReadGameFile(gameFile_, kinds_, folder_);
    if (!game.Ok()) {
        messages << "pimo: " << names << " changed but has problems; the running scene goes on as it was:\n"
                 << platform::FormatProblems(game.problems);
        return false;
    }
    bool reloaded = false;
    const std::string& active = runtime.ActiveSceneName();
    for (size_t index : changed) {
        platform::GameScene& installed = installed_->scenes[index];
        const platform::GameScene* fresh = nullptr;
        // Scenes are matched by name, not index, because the game file may have been reordered
        // since the start.
        for (const platform::GameScene& scene : game.game->scenes) {
            fresh = scene.name == installed.name ? &scene : fresh;
        }
        if (fresh == nullptr) {
            // The game file itself was edited too: its scene list counts from the next start of the game.
            messages << "pimo: the game no longer has scene " << platform::Quoted(installed.name)
                     << "; it stays as it was until the game starts again\n";
            continue;
        }
        // Only the plan is taken over; the installed scene keeps its name and file.
        installed.plan = fresh->plan;
        reloaded = true;
        if (installed.name == active) {
            runtime.LoadScene(active);
            messages << "pimo: " << files_[index].path.generic_string() << " changed; scene "
                     << platform::Quoted(active) << " restarts from it\n";
        } else {
            messages << "pimo: " << files_[index].path.generic_string() << " changed; scene "
                     << platform::Quoted(installed.name) << " loads from it next time\n";
        }
    }
    return reloaded;
}

}  // namespace pimo
