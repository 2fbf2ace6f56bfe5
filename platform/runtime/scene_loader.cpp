/*
 * Carries a load from a name to a new scene in three steps that share one pending index. Request
 * sets it, PrepareRequest may drop it while the old scene still stands, and RunLoad uses it up to
 * tear down and build. Callers run PrepareRequest before RunLoad, since RunLoad itself no longer
 * checks whether the scene can be built.
 */
#include "platform/runtime/scene_loader.h"

#include <algorithm>

#include "platform/objects/scene_graph.h"
#include "platform/runtime/sound_manager.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace platform {

void SceneLoader::AddScene(std::string name, SceneBuilder builder, ScenePreparer prepare) {
    const auto index = static_cast<int32_t>(scenes_.size());
    scenes_.push_back({{std::move(name), index}, std::move(builder), std::move(prepare)});
}

std::vector<SceneInfo> SceneLoader::Scenes() const {
    std::vector<SceneInfo> list;
    list.reserve(scenes_.size());
    for (const Scene& scene : scenes_) {
        list.push_back(scene.info);
    }
    return list;
}

bool SceneLoader::Request(std::string_view name) {
    auto found =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.info.name == name; });
    if (found == scenes_.end()) {
        log_.Warning(FormatText("Scene \"{0}\" is not in the game's scene list; nothing was loaded", name));
        return false;
    }
    // A newer request overwrites a waiting one. If two scenes share a name, the search gives the
    // first, so the second cannot be asked for.
    pending_ = static_cast<size_t>(found - scenes_.begin());
    return true;
}

bool SceneLoader::PrepareRequest(Runtime& runtime) {
    if (!pending_) {
        return true;
    }
    const Scene& scene = scenes_[*pending_];
    if (!scene.prepare || scene.prepare(runtime)) {
        return true;
    }
    pending_.reset();
    // The index is -1 until the first load, when there is no scene to stay in.
    log_.Warning(activeIndex_ < 0
                     ? FormatText("Scene \"{0}\" cannot be loaded", scene.info.name)
                     : FormatText("Scene \"{0}\" cannot be loaded; the game stays in scene \"{1}\"",
                                  scene.info.name, activeName_));
    return false;
}

void SceneLoader::RunLoad(Runtime& runtime) {
    if (!pending_) {
        return;
    }
    const size_t sceneIndex = *pending_;
    // Cleared before the teardown and the build, so that a request made by a script during this
    // load is kept for the next load step.
    pending_.reset();
    loading_ = true;
    sounds_.OnSceneLoad();
    // What the leaving scripts make does not join the dying scene, and the builder fills settings before
    // its objects join.
    const Joining joining = graph_.GetJoining();
    graph_.SetJoining(Joining::AtNextJoin);
    graph_.DestroyScene();
    const Scene& scene = scenes_[sceneIndex];
    activeName_ = scene.info.name;
    activeIndex_ = scene.info.index;
    ++loadCount_;
    if (scene.builder) {
        scene.builder(runtime);
    }
    graph_.SetJoining(joining);
    graph_.JoinWaiting();
    loading_ = false;
}

}  // namespace platform
