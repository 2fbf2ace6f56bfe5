/*
 * Swaps a freshly parsed plan into the installed scene of the stored name and has the runtime load
 * that scene at once. Parsing comes first, so a text with problems returns before the plan or the
 * runtime is touched.
 */
#include "app/edit/scene_rebuilder.h"

#include "platform/files/problem.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/scene_file.h"

namespace pimo {

SceneRebuilder::SceneRebuilder(const platform::KindRegistry& kinds, platform::AssetCatalog catalog,
                               std::shared_ptr<platform::InstalledScenes> installed, std::string scene)
    : kinds_(kinds),
      catalog_(std::move(catalog)),
      installed_(std::move(installed)),
      scene_(std::move(scene)) {}

std::string SceneRebuilder::Rebuild(platform::Runtime& runtime, const std::string& text) {
    for (platform::GameScene& scene : installed_->scenes) {
        if (scene.name != scene_) {
            continue;
        }
        platform::SceneFileResult read = platform::ParseSceneText(text, scene.file, kinds_, catalog_);
        if (!read.Ok()) {
            return platform::FormatProblems(read.problems);
        }
        // The plan is replaced by a new one, not altered, so whoever still shares the old plan
        // keeps it whole. It must be in place before the load below, which is given only the
        // scene's name.
        scene.plan = std::make_shared<const platform::ScenePlan>(std::move(*read.plan));
        if (!platform::RuntimeHost(runtime).LoadSceneNow(scene_)) {
            return "the scene " + scene_ + " could not be loaded again";
        }
        return {};
    }
    return "the game has no scene " + scene_;
}

}  // namespace pimo
